#!/usr/bin/env bash
# Builds and runs the toolkit benchmarks (layouts, progress flood) under Wine on a display with a window manager.
# usage: bench/ui/run-toolkit-bench.sh [WINDOWS_BUILD_DIR]   (default build/win32)
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/common.sh"
dir="${1:-$BUILD/win32}"
cmake --build "$dir" --target ui_bench zandor_idle >/dev/null
ZANDOR_IDLE_EXE="$dir/bin/zandor_idle.exe" session_start
"$ROOT/scripts/wine-run.sh" "$dir/bin/ui_bench.exe"
"$ROOT/scripts/wine-run.sh" "$dir/bin/ui_progress_bench.exe"
session_stop
