#!/usr/bin/env bash
# Set up, build, make the data and start the game from its runtime folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
"$here/scripts/setup.sh" "$build"
cd "$build/run"
exec ./korvel5 "$@"
