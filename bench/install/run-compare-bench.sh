#!/usr/bin/env bash
# Our skinned installer against the stock Modern UI 2 installer of the same payload, the NSIS
# floor (an installer of the same payload whose plug-in shows one plain window), that floor with
# its plug-in padded to our DLL's size and to 500 KiB, and a bare Win32 window, run interleaved
# under Wine on a private display with one persistent wineserver. Writes ROUND lines to build/bench/compare/samples.tsv and prints them.
# usage: bench/install/run-compare-bench.sh [ROUNDS]   (after ./build.sh dist; default 10)
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/common.sh"
rounds=${1:-10}
here="$ROOT/bench/install"
out="$BUILD/bench/compare"
rm -rf "$out" && mkdir -p "$out" && : >"$out/variants.txt"
[[ -f "$ROOT/dist/x86-unicode/ZandorSetup.dll" && -f "$BUILD/dist/bin/zandor_idle.exe" ]] || {
    echo "run ./build.sh dist first" >&2
    exit 1
}

# --- the programs --------------------------------------------------------------------------
/usr/bin/python3 "$here/make-payload.py" "$out"
makensis -V2 -DPLUGIN_DIR="$ROOT/dist/x86-unicode" -DPAYLOAD="$out" -DOUTFILE="$out/ours.exe" \
    "$here/Ours.nsi" >"$out/makensis-ours.log" 2>&1 || { cat "$out/makensis-ours.log"; exit 1; }
# More builds of ours in the same rounds, to weigh one change against the shipped DLL:
# ZANDOR_BENCH_VARIANTS="NAME=DIR ..." (DIR holds a ZandorSetup.dll) adds kind ours-NAME.
variants=()
for v in ${ZANDOR_BENCH_VARIANTS:-}; do
    [[ $v =~ ^([a-z0-9]+)=(.+)$ && -f ${BASH_REMATCH[2]}/ZandorSetup.dll ]] || {
        echo "ZANDOR_BENCH_VARIANTS: '$v' is not NAME=DIR with DIR/ZandorSetup.dll" >&2
        exit 2
    }
    variants+=("ours-${BASH_REMATCH[1]}")
    makensis -V2 -DPLUGIN_DIR="${BASH_REMATCH[2]}" -DPAYLOAD="$out" -DOUTFILE="$out/ours-${BASH_REMATCH[1]}.exe" \
        "$here/Ours.nsi" >"$out/makensis-ours-${BASH_REMATCH[1]}.log" 2>&1 || { cat "$out/makensis-ours-${BASH_REMATCH[1]}.log"; exit 1; }
    echo "variant ours-${BASH_REMATCH[1]}: $(stat -c %s "${BASH_REMATCH[2]}/ZandorSetup.dll") bytes" | tee -a "$out/variants.txt"
done
makensis -V2 -DPAYLOAD="$out" -DOUTFILE="$out/mui2.exe" "$here/Mui2.nsi" \
    >"$out/makensis-mui2.log" 2>&1 || { cat "$out/makensis-mui2.log"; exit 1; }
i686-w64-mingw32-gcc-posix -O2 -municode -mwindows -s -o "$out/floor.exe" "$here/Floor.c"
# The floor plug-ins are laid out as ours is (file and section alignment), so the padded one
# differs from ours in its code only and from the plain one in its size only.
dll="$ROOT/dist/x86-unicode/ZandorSetup.dll"
align=$(i686-w64-mingw32-objdump -p "$dll" | awk '/^FileAlignment/ {f = $2} /^SectionAlignment/ {s = $2}
    END {printf "-Wl,--file-alignment,0x%s -Wl,--section-alignment,0x%s", f, s}')
floor_plugin() {  # DIR [PAD_FILE]
    mkdir -p "$1"
    # shellcheck disable=SC2086
    i686-w64-mingw32-gcc-posix -O2 -shared -s -nostartfiles -Wl,--entry,_DllMain@12 $align \
        ${2:+-DPAD_FILE="\"$2\""} -o "$1/ZandorFloor.dll" "$here/FloorPlugin.c"
}
floor_plugin "$out/nsisfloor"
padded_floor() {  # DIR BYTES: the floor plug-in padded with incompressible bytes to BYTES
    local want=$2 pad
    pad=$((want - $(stat -c %s "$out/nsisfloor/ZandorFloor.dll")))
    for _ in 1 2; do  # the second pass takes off what section padding added
        /usr/bin/python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(16).randbytes(int(sys.argv[1])))' \
            "$pad" >"$out/pad.bin"
        floor_plugin "$1" "$out/pad.bin"
        pad=$((pad + want - $(stat -c %s "$1/ZandorFloor.dll")))
    done
}
want=$(stat -c %s "$dll")
padded_floor "$out/nsispadded" "$want"
# The same at the size the plug-in is meant to stay under (500 KiB): what that size alone costs.
padded_floor "$out/nsispadded500" $((500 * 1024))
for kind in nsisfloor nsispadded nsispadded500; do
    makensis -V2 -DPLUGIN_DIR="$out/$kind" -DPAYLOAD="$out" -DOUTFILE="$out/$kind.exe" \
        "$here/FloorNsis.nsi" >"$out/makensis-$kind.log" 2>&1 || { cat "$out/makensis-$kind.log"; exit 1; }
done
echo "floor plug-ins: $(stat -c %s "$out/nsisfloor/ZandorFloor.dll"), $(stat -c %s "$out/nsispadded/ZandorFloor.dll") and $(stat -c %s "$out/nsispadded500/ZandorFloor.dll") bytes (ours $want)"
gcc -O2 -o "$out/xwatch" "$here/xwatch.c" -lX11
xwatch="$out/xwatch"

ZANDOR_PRIVATE_DISPLAY=1 ZANDOR_IDLE_EXE="$BUILD/dist/bin/zandor_idle.exe" session_start
prefix="$WINEPREFIX"
ours_dir="$prefix/drive_c/Program Files (x86)/RozidUri/bench"
mui2_dir="$prefix/drive_c/Program Files (x86)/ZandorBenchMui2"
links=("$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vesko软件"
    "$prefix/drive_c/users/Public/Desktop/Zandor.lnk")
clean() { rm -rf "$ours_dir" "$mui2_dir" "${links[@]}"; }
clean

# Wine's server is shared by every program of the prefix; its directory names the prefix.
server_dir="$(printf 'server-%x-%x' $(stat -c '%d %i' "$prefix"))"
# A server of an earlier session may still be ending: wait until one is left.
for _ in $(seq 1 100); do
    servers=()
    for p in /proc/[0-9]*; do
        if [[ $(cat "$p/comm" 2>/dev/null) == wineserver* && $(readlink "$p/cwd" 2>/dev/null) == */"$server_dir" ]]; then
            servers+=("${p#/proc/}")
        fi
    done
    ((${#servers[@]} == 1)) && break
    sleep 0.1
done
((${#servers[@]} == 1)) || { echo "${#servers[@]} wineservers for $prefix, not one" >&2; exit 1; }
wineserver_pid=${servers[0]}
echo "wineserver $wineserver_pid: $(tr '\0' ' ' <"/proc/$wineserver_pid/cmdline"), threads: $(ls "/proc/$wineserver_pid/task" | wc -l)"

now_us() { echo "${EPOCHREALTIME/./}"; }
# CPU time of every thread of a process, ns (utime + stime, at scheduler resolution); "%.0f"
# because mawk clamps "%d" at 2^31.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
rss_kb() { awk '/^VmRSS:/ {print $2}' /proc/"$1"/status; }

# Where each installer shows its finish page: a region that only that page paints so
# (window coordinates; ours: the finish button; MUI2: the finish page's side picture).
declare -A region=([ours]="483 348 80 28" [mui2]="20 20 100 100")
for v in "${variants[@]}"; do region[$v]=${region[ours]}; done

# run KIND ROUND: one start, idle, install and end; appends the figures to samples.tsv.
run() {
    local kind=$1 round=$2 t0 tv win pid rss c0 c1 w0 w1
    t0=$(now_us)
    "$ROOT/scripts/wine-run.sh" "$out/$kind.exe" >"$out/$kind-$round.log" 2>&1 &
    pid=$!
    read -r tv win < <("$xwatch" visible "$pid" 30000) || { echo "$kind: no window in 30 s" >&2; return 1; }
    sleep 1  # painting and start-up work settle
    rss=$(rss_kb "$pid")
    c0=$(cpu_ns "$pid") w0=$(cpu_ns "$wineserver_pid")
    sleep 5
    c1=$(cpu_ns "$pid") w1=$(cpu_ns "$wineserver_pid")
    printf '%s\t%s\tvisible_ms\t%s\n' "$round" "$kind" "$(((tv - t0) / 1000))" >>"$out/samples.tsv"
    printf '%s\t%s\trss_kb\t%s\n' "$round" "$kind" "$rss" >>"$out/samples.tsv"
    printf '%s\t%s\tidle_cpu_ms\t%s\n' "$round" "$kind" "$(((c1 - c0) / 1000000))" >>"$out/samples.tsv"
    printf '%s\t%s\tidle_wineserver_ms\t%s\n' "$round" "$kind" "$(((w1 - w0) / 1000000))" >>"$out/samples.tsv"
    if [[ $kind == ours* || $kind == mui2 ]]; then
        local ref="$out/finish-$kind.px" t1 tf
        eval "$(xdotool getwindowgeometry --shell "$win")"
        if [[ $kind == ours* ]]; then
            xdotool mousemove --sync $((X + 293)) $((Y + 239))  # btnInstallNow, 220,215 147x48
            sleep 0.3
        fi
        if [[ -f $ref ]]; then
            # shellcheck disable=SC2086
            "$xwatch" differs "$win" ${region[$kind]} "$ref" || { echo "$kind: finish page before install" >&2; return 1; }
        fi
        t1=$(now_us)
        if [[ $kind == ours* ]]; then xdotool click 1; else xdotool key Return; fi
        if [[ -f $ref ]]; then
            # shellcheck disable=SC2086
            tf=$("$xwatch" match "$win" ${region[$kind]} "$ref" 60000) || { echo "$kind: no finish page" >&2; return 1; }
            printf '%s\t%s\tinstall_ms\t%s\n' "$round" "$kind" "$(((tf - t1) / 1000))" >>"$out/samples.tsv"
        else
            # Warm-up: the finish page as it settles becomes the reference of the rounds.
            local done_file
            [[ $kind == ours* ]] && done_file="$ours_dir/sub/f199.txt" || done_file="$mui2_dir/sub/f199.txt"
            for _ in $(seq 1 300); do [[ -f $done_file ]] && break; sleep 0.1; done
            sleep 3
            # shellcheck disable=SC2086
            "$xwatch" capture "$win" ${region[$kind]} "$ref"
        fi
        local n
        n=$(find "$([[ $kind == ours* ]] && echo "$ours_dir" || echo "$mui2_dir")" -type f | wc -l)
        ((n == 200)) || { echo "$kind: $n payload files installed, not 200" >&2; return 1; }
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Let Wine finish tearing the process down before the next start.
    while "$xwatch" visible "$pid" 1 >/dev/null; do sleep 0.05; done
    clean
}

kinds="ours ${variants[*]} mui2 nsisfloor nsispadded nsispadded500 floor"
echo "compare bench: display $DISPLAY, $(nproc) cores, $(wine --version), $rounds rounds"
for kind in $kinds; do run "$kind" 0; done  # warm-up: caches, finish references
: >"$out/samples.tsv"
for round in $(seq 1 "$rounds"); do
    for kind in $kinds; do run "$kind" "$round"; done
    echo "round $round: $(awk -F'\t' -v r="$round" '$1 == r && $3 != "idle_wineserver_ms" {printf "%s %s=%s  ", $2, $3, $4}' "$out/samples.tsv")"
done
session_stop
