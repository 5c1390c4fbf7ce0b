# Shared by build.sh and the scripts it runs: step timing, root, the display and Wine session.
# shellcheck shell=bash

ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
BUILD="${BUILD:-$ROOT/build}"
WINE_PREFIX_DIR="${ZANDOR_WINEPREFIX:-$BUILD/wine}"
WINE_HOME="${ZANDOR_HOME:-$BUILD/home}"

# Tenths of a second from one $EPOCHREALTIME value to another. Its decimal sign is the
# locale's: a comma under de_DE and the like.
tenths_between() {
    local a=${1/[.,]/} b=${2/[.,]/}
    echo $(((10#$b - 10#$a) / 100000))
}

# step LABEL COMMAND...: runs it and prints one line with the time it took.
step() {
    local label="$1"
    shift
    local start=$EPOCHREALTIME
    "$@"
    local tenths
    tenths=$(tenths_between "$start" "$EPOCHREALTIME")
    printf '%s ... done (%d.%d s)\n' "$label" $((tenths / 10)) $((tenths % 10))
}

as_root() {
    if ((EUID == 0)); then
        "$@"
    else
        sudo "$@"
    fi
}

wine_env() {
    export WINEPREFIX="$WINE_PREFIX_DIR" HOME="$WINE_HOME" WINEDEBUG="${WINEDEBUG:--all}"
    export ZANDOR_WINEPREFIX="$WINE_PREFIX_DIR" ZANDOR_HOME="$WINE_HOME"
}

free_display() {
    local n
    for n in $(seq 90 140); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || {
            echo "$n"
            return 0
        }
    done
    return 1
}

SESSION_PIDS=()

# A private display (unless DISPLAY is set and ZANDOR_PRIVATE_DISPLAY is not), a window
# manager, and Wine's background processes started detached from every pipe: otherwise they
# inherit ctest's pipes and the run never ends. Everything started is stopped by pid.
session_start() {
    wine_env
    if [[ -z "${DISPLAY:-}" || -n "${ZANDOR_PRIVATE_DISPLAY:-}" ]]; then
        local n
        n="$(free_display)"
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$BUILD/xvfb.log" 2>&1 &
        SESSION_PIDS+=($!)
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 100); do
            xdpyinfo >/dev/null 2>&1 && break
            sleep 0.1
        done
        # Without a window manager Wine waits about 2 s whenever a shown window is hidden.
        openbox --sm-disable </dev/null >"$BUILD/openbox.log" 2>&1 &
        SESSION_PIDS+=($!)
    fi
    export ZANDOR_DISPLAY="$DISPLAY"
    wineserver -p </dev/null >/dev/null 2>&1 || true  # already running is fine
    wine wineboot </dev/null >/dev/null 2>&1
    # One idle Wine program keeps the desktop process alive between short-lived tests.
    setsid wine "${ZANDOR_IDLE_EXE:-$BUILD/win32/bin/zandor_idle.exe}" </dev/null >/dev/null 2>&1 &
    SESSION_PIDS+=($!)
    trap session_stop EXIT
}

session_stop() {
    local pid
    for pid in "${SESSION_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wineserver -k 2>/dev/null || true
    for pid in "${SESSION_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    SESSION_PIDS=()
    trap - EXIT
}
