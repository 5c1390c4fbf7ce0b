# Driving the wizards under Wine as a person would, for the installer scripts of the tests.
# Source it after setting `root` (the source tree); `click` takes its positions from the
# layout named by `layout`, relative to the window `place` chose.

# wait_for SECONDS COMMAND...: polls every 0.1 s.
wait_for() {
    local limit=$(($1 * 10)) i
    shift
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
not() { ! "$@"; }
# A failed check is a line; `status` says whether any failed.
status=0
fail() {
    echo "FAILED: $*"
    status=1
}
# A visible window of process PID other than window EXCEPT.
other_window() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vx "$2" | head -n 1 || true; }
has_other_window() { [[ -n $(other_window "$1" "$2") ]]; }
window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
wizard_id() { window_id 'Zandor安装程序'; }
has_wizard() { [[ -n $(wizard_id) ]]; }
uninstall_id() { window_id 'Zandor卸载程序'; }
has_uninstall() { [[ -n $(uninstall_id) ]]; }
place() {  # WINDOW: the window's origin becomes that of the clicks
    eval "$(xdotool getwindowgeometry --shell "$1")"
    wx=$X wy=$Y
}
click_at() {  # X Y (window coordinates)
    xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click 1
    sleep 0.3
}
click() {  # CONTROL of the current layout
    local x y
    read -r x y < <(python3 "$root/tests/e2e/e2e.py" pos "$root/src/skin/$layout" "$1")
    click_at "$x" "$y"
}

# Programs of the prefix `prefix` that run the uninstaller's temporary copy.
uninstaller_pids() {
    local pid
    for pid in $(pgrep -f 'nsu[^ ]*[.]tmp.Un[.]exe' 2>/dev/null); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" && echo "$pid"
    done
    return 0
}
uninstaller_running() { [[ -n $(uninstaller_pids) ]]; }

# claim_stats_port PORT: the reference server must listen on the plug-in's built-in statistics
# port, which is the same for every work tree of this machine. A run of another tree that holds
# it is waited for (up to 10 minutes) instead of failing. A holder process of its own keeps the
# lock, so no program this run starts inherits it, and it lets go once this shell has ended.
claim_stats_port() {
    local port=$1 owner=$$ ready
    ready=$(mktemp)
    (
        exec 9>"${TMPDIR:-/tmp}/zandor-stats-port-$port.lock"
        flock -w 600 9 || exit 1
        echo held >"$ready"
        while kill -0 "$owner" 2>/dev/null; do sleep 0.2; done
    ) </dev/null >/dev/null 2>&1 &
    local holder=$!
    while [[ ! -s $ready ]]; do
        kill -0 "$holder" 2>/dev/null || {
            rm -f "$ready"
            echo "FAILED: another run kept port $port for 10 minutes"
            exit 1
        }
        sleep 0.1
    done
    rm -f "$ready"
    if (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        echo "FAILED: port $port is taken; the statistics server needs it"
        exit 1
    fi
}
