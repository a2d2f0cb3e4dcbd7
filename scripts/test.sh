#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh" --test
"$top/scripts/build.sh" -DTOVRASK_WERROR=ON
cd "$top/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzers for a
# bounded time.
"$top/scripts/sanitize.sh"
"$top/scripts/fuzz.sh"
