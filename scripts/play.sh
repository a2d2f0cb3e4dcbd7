#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in its run directory build/run/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
cd "$top/build/run"
exec "$top/build/tovrask"
