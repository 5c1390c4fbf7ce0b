#!/usr/bin/env bash
# Prints the time of one statistics upload on loopback (median of 20 by default).
# usage: bench/stats/run-upload-bench.sh [BUILD_DIR] [RUNS]   (BUILD_DIR: a target build, e.g. build/win32)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build/win32}" && pwd)"
runs="${2:-20}"
source "$root/scripts/common.sh"

cmake --build "$build" --target stats_upload_bench >/dev/null
servers="$build/bench/stats/servers"
fixture="$root/tests/stats/server-fixture.sh"
export PYTHONDONTWRITEBYTECODE=1
# The bench's servers are stopped by their pid whatever happens.
trap '"$fixture" stop "$servers" reference; "$fixture" stop "$servers" hostile' EXIT
"$fixture" start "$servers" reference python3 "$root/tools/statserver/statserver.py" --port 0 \
    --db "$servers/reference.sqlite3" --quiet >/dev/null
"$fixture" start "$servers" hostile python3 "$root/tests/stats/hostile_server.py" >/dev/null
reference="http://127.0.0.1:$(cat "$servers/reference.port")"
refused="http://127.0.0.1:$(cut -d' ' -f2 "$servers/hostile.port")"

wine_env
wineserver -p </dev/null >/dev/null 2>&1 || true  # already running is fine
wine wineboot </dev/null >/dev/null 2>&1 || true
echo "stats bench: $(nproc) cores, $(wine --version)"
"$root/scripts/wine-run.sh" "$build/bin/stats_upload_bench.exe" "$reference" "$refused" "$runs"
