#!/usr/bin/env bash
# Installs what is missing, builds Velmora with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-test/ and runs the whole test suite under ctest. With --long it also runs the tests
# labelled long (kill tests, soaks, database faults), as CI does; each of those has its own
# ten-minute limit.
set -euo pipefail
labels=(-LE long)
if [[ "${1:-}" == "--long" ]]; then
    # The export-while-paging measurement builds a year of a busy home's log first; it is a
    # measurement, run by hand (ctest -R ExportWhilePaging), not a check of every run.
    labels=(-E ExportWhilePaging)
fi
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# A compiler cache, where the machine has one, makes a rebuild in a fresh clone quick.
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_TESTS=ON \
    "${launcher[@]}"
cmake --build build-test -j2
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-test --output-on-failure -j2 --timeout 300 "${labels[@]}"
