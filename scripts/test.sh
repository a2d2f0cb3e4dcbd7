#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh" --test
# The Windows build and its two packages first: the Windows tests run the portable folder and the
# installer it makes.
"$top/scripts/windows.sh"
. "$top/build-win/outputs.sh"
"$top/scripts/build.sh" -DTOVRASK_WERROR=ON \
  -DTOVRASK_WIN_DIST="$TOVRASK_WIN_DIST" -DTOVRASK_WIN_SETUP="$TOVRASK_WIN_SETUP"
cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzers for a
# bounded time.
"$top/scripts/sanitize.sh"
"$top/scripts/fuzz.sh"
