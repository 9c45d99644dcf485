# The Debian package that scripts/package.sh builds with `cpack -G DEB`: the programs with their
# manual pages, the desktop entry, icon and AppStream metadata, the service and its user.
# Configure with -DCMAKE_INSTALL_PREFIX=/usr so that the service names the installed program.
include(GNUInstallDirs)

set(VELMORA_PACKAGE_MAINTAINER "Velmora maintainers <maintainers@users.noreply.c-seed-cf819a82.example>"
    CACHE STRING "Maintainer field of the Debian package")

install(FILES ${CMAKE_CURRENT_LIST_DIR}/velmora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(VELMORA_CHANGELOG ${PROJECT_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${VELMORA_CHANGELOG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
    COMMAND sh -c "gzip -9nc '${CMAKE_CURRENT_LIST_DIR}/package/changelog' > '${VELMORA_CHANGELOG}'"
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/package/changelog
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${VELMORA_CHANGELOG})
install(FILES ${VELMORA_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELMORA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paging manager for residential care homes")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora reads the calls and cancellations that a care home's nurse-call unit
reports on a serial line, finds the call point, its resident and its pager
groups, and sends text pages through a paging transmitter on a second serial
line, repeating them until the call is cancelled. Every call and page is
logged. The windowed program keeps residents, call points, pagers and groups,
sends pages by hand, prints activity reports and backs up the database; on a
box without a screen the same engine runs as the velmora service.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins, so invisible to the shared-library scan: the database driver and the icon's
# SVG support; and whatever creates the service's user from its sysusers.d entry.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, libqt6svg6, systemd | systemd-standalone-sysusers | systemd-sysusers")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/package/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
