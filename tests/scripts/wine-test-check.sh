#!/usr/bin/env bash
# The test emulator against a stand-in for Wine that plays one ending per run: only a program
# that passed every case and then went down by SIGSEGV, with no Windows exception reported, runs
# again.
set -euo pipefail
wrapper="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine-test.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The stand-in: $1 lists the endings of the first and later runs ("first,later").
cat >"$work/fake-wine" <<'FAKE'
#!/usr/bin/env bash
n=$(($(cat "$FAKE_COUNT" 2>/dev/null || echo 0) + 1))
echo "$n" >"$FAKE_COUNT"
IFS=, read -r first later <<<"$1"
ending=$first
((n == 1)) || ending=$later
passed() { printf '[==========] 2 tests from 1 test suite ran. (5 ms total)\n[  PASSED  ] 2 tests.\n'; }
failed() {
    printf '[  PASSED  ] 1 test.\n[  FAILED  ] 1 test, listing below:\n[  FAILED  ] A.B\n'
}
case $ending in
pass) passed ;;
pass-signal) passed; kill -SEGV $$ ;;
pass-unhandled) passed; echo 'wine: Unhandled page fault on read access to 00000000 at address 7B00A1C2 (thread 0104), starting debugger...' >&2; exit 5 ;;
pass-reported-signal) passed; echo 'wine: Unhandled page fault on read access to 00000000 at address 00401A2C (thread 0024), starting debugger...' >&2; kill -SEGV $$ ;;
pass-abort) passed; kill -ABRT $$ ;;
pass-exit1) passed; exit 1 ;;
fail) failed; exit 1 ;;
fail-signal) failed; kill -SEGV $$ ;;
list-signal) echo 'A.'; echo '  B'; kill -SEGV $$ ;;
list) echo 'A.'; echo '  B'; echo 'wine noise' >&2 ;;
esac
FAKE
chmod +x "$work/fake-wine"

status=0
check() {  # ENDINGS WANT_STATUS WANT_RUNS WANT_LOGGED
    local logs="$work/logs-$1" count="$work/count-$1" got=0
    FAKE_COUNT="$count" ZANDOR_WINE_RUN="$work/fake-wine" ZANDOR_TEST_LOGS="$logs" \
        "$wrapper" "$1" >"$work/out" 2>"$work/err" || got=$?
    local runs logged
    runs=$(cat "$count")
    logged=$(cat "$logs/exit-race.log" 2>/dev/null | grep -c 'exit race after all tests passed, rerun' || true)
    if [[ "$got $runs $logged" != "$2 $3 $4" ]]; then
        echo "FAILED: $1: status $got, $runs runs, $logged logged; want $2, $3, $4"
        status=1
    fi
}
#     endings                       status runs logged
check pass,pass                     0      1    0
check pass-signal,pass              0      2    1
check pass-unhandled,pass           5      1    0
check pass-reported-signal,pass     139    1    0
check pass-abort,pass               134    1    0
check pass-signal,pass-signal       139    2    1
check pass-signal,fail              1      2    1
check fail-signal,pass              139    1    0
check fail,pass                     1      1    0
check pass-exit1,pass               1      1    0
check list-signal,list              139    1    0

# Output passes through unchanged, stdout and stderr each on its own (the test listing is
# read from stdout alone).
FAKE_COUNT="$work/count-streams" ZANDOR_WINE_RUN="$work/fake-wine" ZANDOR_TEST_LOGS="$work/logs" \
    "$wrapper" list >"$work/out" 2>"$work/err"
[[ $(cat "$work/out") == $'A.\n  B' && $(cat "$work/err") == "wine noise" ]] || {
    echo "FAILED: the streams came out as '$(cat "$work/out")' / '$(cat "$work/err")'"
    status=1
}
((status == 0)) && echo "wine-test: every ending handled as expected"
exit $status
