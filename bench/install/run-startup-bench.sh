#!/usr/bin/env bash
# Time from the installer's process start to the visible install wizard, under Wine on a
# private display: the example installer, ROUNDS runs (default 10), median and spread.
# usage: bench/install/run-startup-bench.sh [ROUNDS]   (after ./build.sh dist)
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/common.sh"
rounds=${1:-10}
out="$BUILD/bench/startup"
rm -rf "$out" && mkdir -p "$out"
viewer="$BUILD/dist/bin/Viewdesk.exe"
[[ -f "$ROOT/dist/x86-unicode/ZandorSetup.dll" && -f $viewer ]] || {
    echo "run ./build.sh dist first" >&2
    exit 1
}
makensis -V2 -DPLUGIN_DIR="$ROOT/dist/x86-unicode" -DVIEWER_EXE="$viewer" \
    -DOUTFILE="$out/ZandorExample.exe" "$ROOT/examples/Example.nsi" >"$out/makensis.log" 2>&1

ZANDOR_PRIVATE_DISPLAY=1 ZANDOR_IDLE_EXE="$BUILD/dist/bin/zandor_idle.exe" session_start

now_ms() { date +%s%3N; }
times=()
for i in $(seq 1 "$rounds"); do
    start=$(now_ms)
    "$ROOT/scripts/wine-run.sh" "$out/ZandorExample.exe" >"$out/run-$i.log" 2>&1 &
    pid=$!
    shown=""
    for _ in $(seq 1 3000); do
        if xdotool search --onlyvisible --name '^Zandor安装程序$' >/dev/null 2>&1; then
            shown=$(now_ms)
            break
        fi
        sleep 0.005
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Let Wine finish tearing the process down before the next start.
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name '^Zandor安装程序$' >/dev/null 2>&1 || break
        sleep 0.05
    done
    [[ -n $shown ]] || { echo "round $i: no wizard within 15 s" >&2; exit 1; }
    times+=($((shown - start)))
    echo "round $i: $((shown - start)) ms"
done
session_stop

printf '%s\n' "${times[@]}" | python3 -c '
import json, statistics, sys
t = sorted(int(x) for x in sys.stdin)
result = {"rounds": len(t), "median_ms": statistics.median(t), "min_ms": t[0], "max_ms": t[-1]}
print("process start to visible install wizard: median %(median_ms)s ms (min %(min_ms)s, max %(max_ms)s) over %(rounds)s runs" % result)
json.dump(result, open(sys.argv[1], "w"), indent=1)
' "$out/results.json"
