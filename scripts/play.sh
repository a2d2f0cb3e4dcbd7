#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in its run directory build/run/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
cd "$top"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the game and the files of its run directory: the tests are the other command's work.
cmake --build build --parallel "$(nproc)" --target tovrask
cd "$top/build/run"
exec "$top/build/tovrask"
