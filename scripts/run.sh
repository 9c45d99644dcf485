#!/usr/bin/env bash
# Installs what is missing, builds Velmora in build/ and starts it: the demo while the installed
# database has not been configured yet, the real program from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF
cmake --build build -j2
state=$(build/bin/velmora-db check build/bin/Devadod.mdb || true)
if [ $# -eq 0 ] && grep -q '^version none' <<<"$state"; then
    exec build/bin/velmora --demo
fi
exec build/bin/velmora "$@"
