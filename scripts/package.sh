#!/usr/bin/env bash
# Builds the Debian package velmora_VERSION_ARCH.deb into FOLDER (build/ without one): a Release
# build without tests in build-package/, with Debian's hardening flags, installed to /usr and
# packed by CPack. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build}")
scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    "${launcher[@]}"
cmake --build build-package -j2
rm -f build-package/velmora_*.deb
(cd build-package && cpack -G DEB)
mkdir -p "$out"
deb=$(ls build-package/velmora_*.deb)
cp "$deb" "$out/"
echo "$out/$(basename "$deb")"
