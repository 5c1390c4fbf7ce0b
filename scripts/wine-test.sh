#!/usr/bin/env bash
# ctest's emulator for target programs: runs one through scripts/wine-run.sh, passing its output
# and status on. Wine 8 now and then crashes itself while a process exits, after the program
# finished: the Wine process dies by SIGSEGV (status 139) with no report of a Windows exception
# (seen about once in 12000 runs of a test program under load). Only that is run once more, and
# only when the program reported every case passed and none failed. A fault in the program
# itself, also during its exit, is a Windows exception that Wine reports ("wine: Unhandled ...",
# status = the low byte of its code): never rerun, nor failed cases, other statuses or programs
# without GoogleTest's summary (the test listing, the helpers). Each rerun adds a line to
# exit-race.log.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
run="${ZANDOR_WINE_RUN:-$root/scripts/wine-run.sh}"
logs="${ZANDOR_TEST_LOGS:-$root/build/test-logs}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Runs the program once; its stdout and stderr go on as they come and are kept.
attempt() {
    : >"$tmp/rc"
    { { "$run" "$@"; echo $? >"$tmp/rc"; } 2>&1 1>&3 3>&- | tee "$tmp/err" >&2 3>&-; } 3>&1 |
        tee "$tmp/out"
    status="$(<"$tmp/rc")"
    status="${status:-1}"
}

# Whether the last attempt ended the way the exit race ends.
exit_race() {
    ((status != 0)) || return 1
    grep -qE '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$tmp/out" || return 1
    ! grep -qE '^\[  FAILED  \]' "$tmp/out" || return 1
    ((status == 128 + 11)) || return 1
    ! grep -qE '^wine: ' "$tmp/err"
}

attempt "$@"
if exit_race; then
    mkdir -p "$logs"
    line="wine-run: exit race after all tests passed, rerun (status $status): ${*##*/}"
    printf '%s\n' "$line" >>"$logs/exit-race.log"
    printf '%s\n' "$line" >&2
    rm -rf "$tmp"
    exec "$run" "$@"
fi
exit "$status"
