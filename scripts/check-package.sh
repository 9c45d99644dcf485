#!/usr/bin/env bash
# Checks a built Velmora Debian package: its name and metadata, its dependencies, its file list
# (every program with its manual page), the service and the maintainer script, the AppStream
# metadata, and lintian (no errors). Exits non-zero on the first fault, naming it.
set -euo pipefail
deb=$(realpath "$1")
fail() {
    echo "check-package: $*" >&2
    exit 1
}
field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = velmora ] || fail "the package is not called velmora"
version=$(field Version)
arch=$(field Architecture)
[ "$(basename "$deb")" = "velmora_${version}_${arch}.deb" ] || fail "$(basename "$deb") is not velmora_${version}_${arch}.deb"
depends=$(field Depends)
# From the shared libraries, and the plugins and user creation the scan cannot see.
for needed in libqt6core6 libqt6widgets6 libqt6serialport6 libsqlite3-0 libcanberra0 \
    libqt6sql6-sqlite libqt6svg6 "systemd |"; do
    grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ -n "$(field Description | sed -n 2p)" ] || fail "no extended description"

files=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for program in velmora velmora-db velmora-report velmora-sim; do
    grep -qx "/usr/bin/$program" <<<"$files" || fail "/usr/bin/$program is missing"
done
for program in $(grep '^/usr/bin/.' <<<"$files" | xargs -n1 basename); do
    grep -qx "/usr/share/man/man1/$program.1.gz" <<<"$files" || fail "$program has no manual page"
done
unit=$(grep -E '^(/usr)?/lib/systemd/system/velmora\.service$' <<<"$files") || fail "no velmora.service"
for file in /usr/share/applications/velmora.desktop /usr/share/icons/hicolor/scalable/apps/velmora.svg \
    /usr/share/metainfo/velmora.metainfo.xml /usr/lib/sysusers.d/velmora.conf \
    /usr/share/doc/velmora/copyright /usr/share/doc/velmora/changelog.gz; do
    grep -qx "$file" <<<"$files" || fail "$file is missing"
done
! grep -q '^/usr/local' <<<"$files" || fail "files under /usr/local"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -e "$deb" "$work/control"
grep -qx 'ExecStart=/usr/bin/velmora --headless --db /var/lib/velmora/Devadod.mdb' "$work/root$unit" ||
    fail "the service does not start /usr/bin/velmora"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/velmora.metainfo.xml" ||
    fail "the AppStream release is not $version"
# Installing creates the user and enables or starts nothing.
grep -q 'systemd-sysusers' "$work/control/postinst" || fail "postinst does not create the user"
! grep -Eq 'systemctl|deb-systemd-|invoke-rc\.d' "$work/control/"* || fail "a maintainer script enables or starts a service"
# The stripped programs answer as the tests' builds do.
for program in velmora velmora-db velmora-report velmora-sim; do
    "$work/root/usr/bin/$program" --version | grep -qx "$program $version" || fail "$program --version"
done

if command -v appstreamcli >/dev/null; then
    report=$(appstreamcli validate --no-net --no-color \
        "$work/root/usr/share/metainfo/velmora.metainfo.xml" || true)
    ! grep '^E:' <<<"$report" || fail "the AppStream metadata has errors"
fi
lintian --fail-on error "$deb" || fail "lintian reports errors"
echo "check-package: $deb is sound"
