#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build, run and test. Only what is missing is
# installed; the package lists are refreshed once, and only when something must be installed.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite libqt6svg6
    libsqlite3-dev libcanberra-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool sqlite3 clang-format
    libtiff-dev poppler-utils libtiff-tools unrtf python3-xlrd
    ccache qt6-httpserver-dev libqt6sql6-psql postgresql
    chromium chromium-driver python3-selenium
    lintian dpkg-dev file appstream
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        SUDO=sudo
    else
        SUDO=
    fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
