#!/usr/bin/env bash
# Installs what is missing, builds the test build in build-test/ and writes pictures of the main
# window with three calls, the first-run windows, the debug window and the queue view into
# build/screenshots/, for a look by eye.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_TESTS=ON
cmake --build build-test -j2 --target velmora_shell_tests
mkdir -p build/screenshots
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 VELMORA_SCREENSHOT_DIR="$PWD/build/screenshots" \
    build-test/bin/velmora_shell_tests --gtest_filter='ScreenshotTest.*'
ls build/screenshots
