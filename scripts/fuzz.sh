#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS]: builds the libFuzzer targets of fuzz/ natively (clang, ASan, UBSan)
# and runs each for SECONDS (default 30), nproc/2 but at least 2 at a time (FUZZ_JOBS overrides:
# each fuzzer is one thread, so two fit a two-core machine and halve the smoke run there). Each
# target works on build/fuzz/corpus-work/NAME: the committed seeds plus what earlier runs found
# (delete that folder to start over); fuzz/corpus and fuzz/regressions are only read. Logs and
# findings stay under build/fuzz/logs and build/fuzz/artifacts. Prints one line per target;
# exits 1 when any target found a crash, a leak, a timeout or a broken property.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/build/fuzz"
LOGS="$OUT/logs"
WORK="$OUT/corpus-work"
ARTIFACTS="$OUT/artifacts"

DURATION="${1:-30}"
if ! [[ "$DURATION" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [SECONDS]" >&2
    exit 2
fi
JOBS="${FUZZ_JOBS:-$(($(nproc) / 2))}"
[[ -n "${FUZZ_JOBS:-}" ]] || ((JOBS >= 2)) || JOBS=2
((JOBS >= 1)) || JOBS=1

mkdir -p "$LOGS" "$WORK" "$ARTIFACTS"

build() {
    if [[ ! -f "$OUT/CMakeCache.txt" ]]; then
        local generator=()
        command -v ninja >/dev/null && generator=(-G Ninja)
        cmake -S "$ROOT/fuzz" -B "$OUT" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ \
            >"$LOGS/build.log" 2>&1 || return 1
    fi
    cmake -S "$ROOT/fuzz" -B "$OUT" >>"$LOGS/build.log" 2>&1 &&
        cmake --build "$OUT" -j "$(nproc)" >>"$LOGS/build.log" 2>&1
}

start=$EPOCHREALTIME
if ! build; then
    tail -n 40 "$LOGS/build.log" >&2
    echo "fuzz: build failed (log: build/fuzz/logs/build.log)" >&2
    exit 1
fi
mapfile -t TARGETS <"$OUT/targets.txt"
# FUZZ_SKIP: targets left out of this run (blank-separated), e.g. one whose known finding is
# not fixed yet.
if [[ -n "${FUZZ_SKIP:-}" ]]; then
    kept=()
    for name in "${TARGETS[@]}"; do
        [[ " $FUZZ_SKIP " == *" $name "* ]] && echo "fuzz: $name skipped (FUZZ_SKIP)" || kept+=("$name")
    done
    TARGETS=("${kept[@]}")
fi

run_target() {  # NAME
    local name="$1"
    local corpus="$WORK/$name" artifacts="$ARTIFACTS/$name"
    mkdir -p "$corpus"
    rm -rf "$artifacts"
    mkdir -p "$artifacts"
    [[ -d "$ROOT/fuzz/corpus/$name" ]] && cp -R "$ROOT/fuzz/corpus/$name/." "$corpus/"
    local options=(-max_total_time="$DURATION" -rss_limit_mb=2048 -timeout=10 -max_len=4096
                   -print_final_stats=1 -artifact_prefix="$artifacts/")
    [[ -f "$ROOT/fuzz/$name.dict" ]] && options+=(-dict="$ROOT/fuzz/$name.dict")
    # Past findings run first, read-only: a fixed fault that comes back fails at once.
    local inputs=("$corpus")
    [[ -d "$ROOT/fuzz/regressions/$name" ]] && inputs+=("$ROOT/fuzz/regressions/$name")
    local status=0
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
        "$OUT/bin/fuzz_$name" "${options[@]}" "${inputs[@]}" >"$LOGS/$name.log" 2>&1 &
    echo "$!" >"$LOGS/$name.pid"
    wait "$!" || status=$?
    rm -f "$LOGS/$name.pid"
    echo "$status" >"$LOGS/$name.status"
}

# An interrupted run stops the fuzzers it started, by their ids.
# shellcheck disable=SC2317  # called by the trap
stop_fuzzers() {
    local name
    for name in "${TARGETS[@]}"; do
        [[ -f "$LOGS/$name.pid" ]] && kill "$(cat "$LOGS/$name.pid")" 2>/dev/null
    done
    exit 130
}
for name in "${TARGETS[@]}"; do
    rm -f "$LOGS/$name.pid" "$LOGS/$name.status"
done
trap stop_fuzzers INT TERM

running=0
for name in "${TARGETS[@]}"; do
    if ((running >= JOBS)); then
        wait -n || true
        running=$((running - 1))
    fi
    run_target "$name" &
    running=$((running + 1))
done
wait
trap - INT TERM

failed=0
printf '%-16s %12s %8s %6s %7s\n' target runs crashes cov corpus
for name in "${TARGETS[@]}"; do
    log="$LOGS/$name.log"
    status="$(cat "$LOGS/$name.status" 2>/dev/null || echo 1)"
    runs="$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -n 1)"
    [[ -n "$runs" ]] || runs="$(sed -nE 's/^#([0-9]+).*/\1/p' "$log" | tail -n 1)"
    cov="$(sed -nE 's/.* cov: ([0-9]+) .*/\1/p' "$log" | tail -n 1)"
    files="$(find "$WORK/$name" -type f | wc -l)"
    crashes=0
    finding=""
    if [[ "$status" != 0 ]] || compgen -G "$ARTIFACTS/$name/*" >/dev/null; then
        crashes=1
        failed=1
        finding="  $(grep -m 1 -E '^(==[0-9]+== ?ERROR|property violated|.*runtime error:|SUMMARY)' "$log" || echo "exit $status")"
        finding="$finding; input in build/fuzz/artifacts/$name/"
    fi
    printf '%-16s %12s %8s %6s %7s%s\n' "$name" "${runs:-?}" "$crashes" "${cov:-?}" "$files" "$finding"
done
end=$EPOCHREALTIME
tenths=$(((${end/./} - ${start/./}) / 100000))
printf 'fuzz: %d targets, %s s each, %d at a time, %d.%d s in all (logs: build/fuzz/logs/)\n' \
    "${#TARGETS[@]}" "$DURATION" "$JOBS" $((tenths / 10)) $((tenths % 10))
exit "$failed"
