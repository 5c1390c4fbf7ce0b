#!/usr/bin/env bash
# usage: run-dpi-screens.sh TEST_EXE PROBE_EXE IDLE_EXE DPI...
#
# Runs the DPI-aware window test once per density. Wine takes the density from the prefix's
# registry (HKCU\Control Panel\Desktop\LogPixels), and the other tests run meanwhile in the
# shared prefix, so each density gets a prefix of its own: copies of the shared registry files
# (drive C: is the shared one, linked) with its own wineserver, removed afterwards. The shared
# prefix is never written; a DPI-aware probe there must read the same density before the runs
# and while each private prefix holds another.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/scripts/common.sh"
test_exe="$1" probe="$2" idle="$3"
shift 3
shared="$WINE_PREFIX_DIR"
run() { "$root/scripts/wine-run.sh" "$@"; }

private="" idle_pid=""
cleanup() {
    [[ -n $idle_pid ]] && kill "$idle_pid" 2>/dev/null && wait "$idle_pid" 2>/dev/null
    if [[ -n $private ]]; then
        WINEPREFIX="$private" wineserver -k 2>/dev/null
        rm -rf "$private"
    fi
    idle_pid="" private=""
}
trap cleanup EXIT

shared_dpi="$(ZANDOR_WINEPREFIX="$shared" run "$probe" </dev/null | tr -d '\r')"
echo "shared prefix: $shared_dpi DPI"
status=0
for dpi in "$@"; do
    private="$BUILD/wine-dpi-$dpi"
    rm -rf "$private"
    mkdir -p "$private/dosdevices"
    cp -p "$shared"/{system.reg,user.reg,userdef.reg,.update-timestamp} "$private/"
    ln -s "$shared/drive_c" "$private/drive_c"
    ln -s ../drive_c "$private/dosdevices/c:"
    ln -s / "$private/dosdevices/z:"
    export ZANDOR_WINEPREFIX="$private"
    # Wine's background processes first, detached from ctest's pipes (else the run never ends).
    WINEPREFIX="$private" wineserver -p </dev/null >/dev/null 2>&1
    run wineboot </dev/null >/dev/null 2>&1
    run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        </dev/null >/dev/null 2>&1
    setsid "$root/scripts/wine-run.sh" "$idle" </dev/null >/dev/null 2>&1 &
    idle_pid=$!
    seen="$(run "$probe" </dev/null | tr -d '\r')"
    echo "prefix of its own: $seen DPI"
    if [[ $seen != "$dpi" ]]; then
        echo "FAILED: the private prefix gives $seen DPI, $dpi wanted"
        status=1
    fi
    ZANDOR_EXPECT_DPI="$dpi" "$root/scripts/wine-test.sh" "$test_exe" || status=1
    now="$(ZANDOR_WINEPREFIX="$shared" run "$probe" </dev/null | tr -d '\r')"
    if [[ $now != "$shared_dpi" ]]; then
        echo "FAILED: the shared prefix gave $now DPI while a private one held $dpi"
        status=1
    fi
    unset ZANDOR_WINEPREFIX
    cleanup
done
exit "$status"
