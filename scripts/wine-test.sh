#!/usr/bin/env bash
# ctest's emulator for target programs: runs one through scripts/wine-run.sh, passing its output
# and status on. Wine 8 now and then brings a process down while it exits, after the program
# itself finished. Only that is run once more: a GoogleTest program that reported every case
# passed, no case failed, and then died by a signal or by an exception Wine reports as
# unhandled. Failed cases, other statuses and programs without GoogleTest's summary (the test
# listing, the helpers) are never run again. Each rerun adds a line to exit-race.log.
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
    # Killed by a signal (128 + its number), or an exception Wine reports as unhandled.
    ((status > 128 && status < 160)) && return 0
    grep -qE '^wine: (Unhandled|Assertion failed)' "$tmp/err"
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
