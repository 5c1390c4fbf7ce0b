#!/usr/bin/env bash
# One traced start of each installer the compare bench built (WINEDEBUG=+timestamp,+loaddll,
# plus the file and window channels for two markers), split into phases:
#   NSIS start   the .exe mapped -> the plug-in file created in the temporary folder
#   unpack       -> the plug-in mapped (NSIS decompressing it from the solid block and writing it)
#   load         -> the plug-in's first window being created (mapping it and the system DLLs it
#                   imports, DllMain, the exports up to the window)
#   layout       -> that window shown (the layout built and laid out)
#   first frame  -> the window viewable on the display (painted, mapped by the X server)
# usage: bench/install/run-start-trace.sh [KIND ...]   (after run-compare-bench.sh; default ours)
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/common.sh"
compare="$BUILD/bench/compare"
out="$BUILD/bench/trace"
mkdir -p "$out"
kinds=("${@:-ours}")
for kind in "${kinds[@]}"; do
    [[ -f $compare/$kind.exe ]] || { echo "no $compare/$kind.exe: run bench/install/run-compare-bench.sh first" >&2; exit 1; }
done
ZANDOR_PRIVATE_DISPLAY=1 ZANDOR_IDLE_EXE="$BUILD/dist/bin/zandor_idle.exe" session_start
prefix="$WINEPREFIX"
for kind in "${kinds[@]}"; do
    for pass in warm traced; do  # the first start warms the file cache
        rm -rf "$prefix/drive_c/Program Files (x86)/RozidUri/bench"
        if [[ $pass == traced ]]; then
            export WINEDEBUG=+timestamp,+loaddll,+file,+win
        else
            export WINEDEBUG=-all
        fi
        "$ROOT/scripts/wine-run.sh" "$compare/$kind.exe" 2>"$out/$kind.trace" >/dev/null &
        pid=$!
        read -r tv _ < <("$compare/xwatch" visible "$pid" 30000) || { echo "$kind: no window in 30 s" >&2; exit 1; }
        # Wine's trace stamps are CLOCK_MONOTONIC_RAW milliseconds; xwatch's, wall-clock microseconds.
        offset_ms=$(/usr/bin/python3 -c 'import time; print(time.time() * 1000 - time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000)')
        sleep 0.5
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        while "$compare/xwatch" visible "$pid" 1 >/dev/null; do sleep 0.05; done
    done
    unset WINEDEBUG
    /usr/bin/python3 - "$out/$kind.trace" "$kind" "$tv" "$offset_ms" <<'PY'
import re, sys
trace, kind, tv, offset = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
visible = tv / 1000 - offset
stamp = re.compile(r"^(\d+\.\d+):")
m = {}
plugin = base = None
for line in open(trace, errors="replace"):
    s = stamp.match(line)
    if not s:
        continue
    t = float(s.group(1)) * 1000
    if "exe" not in m:
        if "loaddll" in line and "Loaded" in line and kind + ".exe" in line:
            m["exe"] = t
    elif "created" not in m:
        f = re.search(r"CreateFileW L\".*\.tmp\\+(\w+\.dll)\" GENERIC_WRITE", line)
        if f:
            m["created"], plugin = t, f.group(1).lower()
    elif "open" not in m:
        if "NtCreateFile" in line and "access=80100000" in line and plugin in line.lower():
            m["open"] = t
    elif "mapped" not in m:
        if "loaddll" in line and "Loaded" in line and plugin in line.lower():
            m["mapped"] = t
            base = re.search(r" at ([0-9A-F]+):", line).group(1)
    elif "window" not in m:
        if "WIN_CreateWindowEx" in line and "inst=" + base in line:
            m["window"] = t
    elif "shown" not in m:
        if "show_window" in line and "was_visible 0" in line:
            m["shown"] = t
missing = [k for k in ("exe", "created", "open", "mapped", "window", "shown") if k not in m]
if missing:
    sys.exit("%s: no %s in %s" % (kind, ", ".join(missing), trace))
phases = [("NSIS start", "exe", "created"), ("unpack", "created", "open"), ("load", "open", "window"),
          ("layout", "window", "shown"), ("first frame", "shown", None)]
m[None] = visible
print("%-10s " % kind + "  ".join("%s %.0f ms" % (n, m[b] - m[a]) for n, a, b in phases) +
      "  (of load: %.0f ms mapping it and its system DLLs; exe mapped -> visible %.0f ms)"
      % (m["mapped"] - m["open"], visible - m["exe"]))
PY
done
session_stop
