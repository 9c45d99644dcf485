#!/usr/bin/env bash
# Installs what is missing, builds Velmora in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF
cmake --build build -j2
exec build/bin/velmora "$@"
