#!/usr/bin/env bash
# One entry point: setup, dist, test, demo. Each runs setup first; on a ready machine that
# takes about a second.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${ZANDOR_BUILD_DIR:-$ROOT/build}"  # elsewhere only for the tests of build.sh itself
DIST="${ZANDOR_DIST_DIR:-$ROOT/dist}"
JOBS="${ZANDOR_JOBS:-$(nproc)}"  # a shared machine sets fewer
source "$ROOT/scripts/common.sh"

APT_PACKAGES=(
    cmake ninja-build dpkg-dev python3 locales
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
    libz-mingw-w64-dev libstb-dev googletest
    wine wine32:i386 wine64 nsis
    xvfb xdotool imagemagick x11-utils openbox fonts-wqy-microhei
    clang libclang-rt-14-dev libgtest-dev libjsoncpp-dev libpugixml-dev zlib1g-dev libssl-dev
    python3-cryptography
)

usage() {
    cat <<EOF
usage: ./build.sh COMMAND
  setup                 install what is missing: packages, target libraries, the Wine prefix
  dist [-DNAME=VALUE]   release build, laid out in dist/ and packed in build/release/
  test                  every test: native, under Wine, real installers
  demo                  run the example installer and save screenshots under build/demo/
                        (the en-US pages under build/demo/en-US/)
  fuzz [SECONDS]        build the fuzzers and run each for SECONDS (default 30)
  bench [ROUNDS]        our installer against stock MUI2 and a bare window (ROUNDS, default
                        10), the toolkit and upload benchmarks: a table and build/bench/results.json
EOF
}

missing_packages() {
    local status
    status="$(dpkg-query -W -f='${db:Status-Abbrev}|${binary:Package}\n' "${APT_PACKAGES[@]}" 2>/dev/null || true)"
    local p
    for p in "${APT_PACKAGES[@]}"; do
        grep -qxF -e "ii |$p" -e "ii |$p:$(dpkg --print-architecture)" <<<"$status" || echo "$p"
    done
}

install_packages() {
    local missing
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]} == 0)) && return 0
    as_root dpkg --add-architecture i386
    as_root apt-get update -q
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}

wine_prefix() {
    if [[ ! -f "$WINE_PREFIX_DIR/system.reg" || ! -f "$WINE_PREFIX_DIR/.zandor-ready" ]]; then
        mkdir -p "$WINE_HOME"
        WINEPREFIX="$WINE_PREFIX_DIR" HOME="$WINE_HOME" WINEDEBUG=-all \
            WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i </dev/null >/dev/null 2>&1
        WINEPREFIX="$WINE_PREFIX_DIR" HOME="$WINE_HOME" wineserver -w
        touch "$WINE_PREFIX_DIR/.zandor-ready"
    fi
    wine_prefix_settings
}

# Settings of the user's that the tests expect as on a stock Windows. A fresh Wine prefix
# starts with the keyboard preference on, which turns on the wizards' keyboard mode; the tests
# of that mode switch it on themselves. The marker's number goes up when this list changes,
# so that prefixes made earlier get it too.
wine_prefix_settings() {
    local marker="$WINE_PREFIX_DIR/.zandor-settings-1"
    [[ -f "$marker" ]] && return 0
    WINEPREFIX="$WINE_PREFIX_DIR" HOME="$WINE_HOME" WINEDEBUG=-all \
        wine reg add 'HKCU\Control Panel\Accessibility\Keyboard Preference' /v On /t REG_SZ /d 0 /f \
        </dev/null >/dev/null 2>&1
    WINEPREFIX="$WINE_PREFIX_DIR" HOME="$WINE_HOME" wineserver -w
    touch "$marker"
}

# The Chinese UTF-8 locale Wine needs for CJK file names, private to the project.
wine_locale() {
    [[ -f "$BUILD/locale/zh_CN.UTF-8/LC_CTYPE" ]] && return 0
    mkdir -p "$BUILD/locale"
    localedef -i zh_CN -f UTF-8 "$BUILD/locale/zh_CN.UTF-8"
}

# What building needs; running under Wine needs the rest of cmd_setup too.
setup_build() {
    step "setup: packages" install_packages
    step "setup: target libraries" "$ROOT/scripts/deps.sh"
}

cmd_setup() {
    setup_build
    step "setup: wine locale" wine_locale
    step "setup: wine prefix" wine_prefix
}

configure() {  # DIR [cmake args...]
    local dir="$1"
    shift
    local args="$*"
    # Settings given on the command line replace the last ones instead of piling up.
    if [[ -f "$dir/CMakeCache.txt" && "$(cat "$dir/.zandor-args" 2>/dev/null)" != "$args" ]]; then
        rm -f "$dir/CMakeCache.txt"
    fi
    mkdir -p "$dir"
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1 || {
        cat "$dir/configure.log"
        return 1
    }
    printf '%s' "$args" >"$dir/.zandor-args"
}

build_dist() {
    # Gone before anything can fail: a failed build must not leave the last DLL or release zip
    # looking current.
    rm -f "$DIST/x86-unicode/ZandorSetup.dll" "$BUILD"/release/ZandorSetup-*.zip "$BUILD"/release/ZandorSetup-*.zip.sha256
    configure "$BUILD/dist" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DZANDOR_TESTS=OFF "$@"
    cmake --build "$BUILD/dist" --target ZandorSetup zandor_idle zandor_messagebox_demo Viewdesk -j "$JOBS"
    # dist/ is rebuilt from nothing each time; the zip and its .sha256 go to build/release/.
    python3 "$ROOT/tools/dist/make_dist.py" --dll "$BUILD/dist/bin/ZandorSetup.dll" \
        --viewer "$BUILD/dist/bin/Viewdesk.exe" --out "$DIST" --zip-dir "$BUILD/release" \
        --profile-nsh "$BUILD/dist/generated/profile/ZandorProfile.nsh" \
        >"$BUILD/dist/pack.log"
}

make_dist() {
    step "dist: ZandorSetup.dll" build_dist "$@"
    echo "dist: $(stat -c %s "$DIST/x86-unicode/ZandorSetup.dll") bytes in dist/x86-unicode/ZandorSetup.dll"
    echo "dist: $(cat "$BUILD/dist/pack.log")"
}

# Building needs no Wine prefix, so none is made.
cmd_dist() {
    setup_build
    make_dist "$@"
}

# ctest's closing line, as "passed failed".
ctest_counts() {
    sed -nE 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$1" | tail -n 1
}

cmd_test() {
    cmd_setup
    local logs="$BUILD/test-logs"
    mkdir -p "$logs"
    # scripts/wine-test.sh adds a line there for each rerun it makes.
    export ZANDOR_TEST_LOGS="$logs"
    rm -f "$logs/exit-race.log"
    local status=0 passed=0 failed=0 counts

    step "test: native configure" configure "$BUILD/native" -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    step "test: native build" cmake --build "$BUILD/native" -j "$JOBS"
    step "test: target configure" configure "$BUILD/win32" \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release
    step "test: target build" cmake --build "$BUILD/win32" -j "$JOBS"
    # The bad-stack table once more, against a plug-in built with stack and fortify checks.
    step "test: hardened configure" configure "$BUILD/win32-hardened" \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Debug \
        -DZANDOR_HARDENED_CHECK=ON
    step "test: hardened build" cmake --build "$BUILD/win32-hardened" --target robust_badstack_test -j "$JOBS"
    # Another product of the house, from its profile: its installer is driven end to end. Its
    # statistics go to a port of their own, away from the default product's runs.
    step "test: second product configure" configure "$BUILD/win32-product" \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DZANDOR_PROFILE="$ROOT/profiles/pendrix" -DZANDOR_STATS_URL=http://127.0.0.1:8766
    step "test: second product build" cmake --build "$BUILD/win32-product" --target ZandorSetup Viewdesk -j "$JOBS"

    echo "test: native unit tests"
    ctest --test-dir "$BUILD/native" -j "$JOBS" --output-on-failure 2>&1 | tee "$logs/native.log" ||
        status=1
    session_start
    echo "test: tests under Wine (display $DISPLAY)"
    # No reruns here: the emulator (scripts/wine-test.sh) reruns only a program that Wine
    # brought down after every case passed.
    ctest --test-dir "$BUILD/win32" -j "$JOBS" --output-on-failure 2>&1 |
        tee "$logs/win32.log" || status=1
    echo "test: bad stacks against the hardened plug-in"
    ctest --test-dir "$BUILD/win32-hardened" -R '^BadStack\.' --output-on-failure 2>&1 |
        tee "$logs/win32-hardened.log" || status=1
    echo "test: the second product end to end"
    ctest --test-dir "$BUILD/win32-product" -R '^e2e\.product$' --output-on-failure 2>&1 |
        tee "$logs/win32-product.log" || status=1
    session_stop

    echo "test: fuzzers, short smoke run"
    "$ROOT/scripts/fuzz.sh" 10 || status=1

    for log in "$logs/native.log" "$logs/win32.log" "$logs/win32-hardened.log" "$logs/win32-product.log"; do
        counts="$(ctest_counts "$log")"
        if [[ -z "$counts" ]]; then
            status=1
            continue
        fi
        read -r f n <<<"$counts"
        failed=$((failed + f))
        passed=$((passed + n - f))
    done
    local reruns=0
    [[ -f $logs/exit-race.log ]] && reruns=$(grep -c . "$logs/exit-race.log")
    echo
    echo "exit-race reruns: $reruns (build/test-logs/exit-race.log)"
    echo "total: $passed passed, $failed failed"
    return "$status"
}

cmd_bench() {
    local rounds="${1:-10}" out="$BUILD/bench"
    [[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "bench: ROUNDS must be a positive number" >&2; return 2; }
    cmd_setup
    make_dist
    step "bench: target configure" configure "$BUILD/win32" \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release
    step "bench: target build" cmake --build "$BUILD/win32" -j "$JOBS" \
        --target ui_bench ui_progress_bench stats_upload_bench zandor_idle
    mkdir -p "$out"
    "$ROOT/bench/install/run-compare-bench.sh" "$rounds"
    # The variants (ZANDOR_BENCH_VARIANTS) are traced beside ours: before and after in one go.
    local variants
    variants=$(sed -nE 's/^variant (ours-[a-z0-9]+):.*/\1/p' "$BUILD/bench/compare/variants.txt" | tr '\n' ' ')
    # shellcheck disable=SC2086
    "$ROOT/bench/install/run-start-trace.sh" ours $variants nsisfloor nsispadded nsispadded500 | tee "$out/trace.txt"
    "$ROOT/bench/ui/run-toolkit-bench.sh" "$BUILD/win32" | tee "$out/toolkit.txt"
    "$ROOT/bench/stats/run-upload-bench.sh" "$BUILD/win32" | tee "$out/upload.txt"
    "$ROOT/bench/size/run-size-bench.sh" "$BUILD/dist" | tee "$out/size.txt"
    # The upload bench leaves the prefix's persistent wineserver running.
    WINEPREFIX="$WINE_PREFIX_DIR" wineserver -k 2>/dev/null || true
    python3 "$ROOT/bench/summarize.py" "$BUILD/bench/compare/samples.tsv" "$out/toolkit.txt" \
        "$out/upload.txt" "$ROOT/dist/x86-unicode/ZandorSetup.dll" "$out/results.json"
}

# The house's second product, for its start page in the demo.
build_demo_product() {
    configure "$BUILD/demo-product" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DZANDOR_TESTS=OFF -DZANDOR_PROFILE="$ROOT/profiles/pendrix" \
        -DZANDOR_STATS_URL=http://127.0.0.1:8766
    cmake --build "$BUILD/demo-product" --target ZandorSetup Viewdesk -j "$JOBS"
}

cmd_demo() {
    cmd_setup
    step "demo: ZandorSetup.dll" build_dist
    step "demo: the second product's ZandorSetup.dll" build_demo_product
    "$ROOT/scripts/demo.sh"
}

main() {
    local command="${1:-}"
    [[ $# -gt 0 ]] && shift
    case "$command" in
        setup) cmd_setup ;;
        dist) cmd_dist "$@" ;;
        test) cmd_test ;;
        demo) cmd_demo ;;
        bench) cmd_bench "${1:-10}" ;;
        fuzz)
            cmd_setup
            "$ROOT/scripts/fuzz.sh" "${1:-30}"
            ;;
        -h | --help | help) usage ;;
        *)
            usage >&2
            exit 2
            ;;
    esac
}

main "$@"
