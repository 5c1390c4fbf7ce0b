#!/usr/bin/env bash
# A test server in the background for one ctest run: started detached from ctest's pipes,
# its port read from the file it writes, stopped by its own pid only.
# usage: server-fixture.sh start DIR NAME COMMAND...   (COMMAND gets --port-file DIR/NAME.port)
#        server-fixture.sh stop DIR NAME
set -euo pipefail
action=$1 dir=$2 name=$3
shift 3
pidfile="$dir/$name.pid" portfile="$dir/$name.port" log="$dir/$name.log"

# Alive and not a zombie: an ended server may wait a while for its parent to reap it.
running() {
    local state
    state="$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null || true)"
    [[ -n $state && $state != Z ]]
}

# A stale pid may belong to another process by now: ours was started with our port file.
ours() {
    tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | grep -qF -- "$portfile"
}

stop() {
    [[ -f $pidfile ]] || return 0
    local pid i
    pid="$(cat "$pidfile")"
    if ours "$pid"; then
        # setsid made it leader of its own group: the group is the server and nothing else.
        local target=$pid
        [[ "$(ps -o pgid= -p "$pid" | tr -d ' ')" == "$pid" ]] && target=-$pid
        kill -TERM -- "$target" 2>/dev/null || true
        for i in $(seq 1 50); do
            running "$pid" || break
            sleep 0.1
        done
        if running "$pid" && ours "$pid"; then kill -KILL -- "$target" 2>/dev/null || true; fi
    fi
    rm -f "$pidfile"
}

case $action in
start)
    mkdir -p "$dir"
    stop
    rm -f "$dir/$name".*
    # The time limit ends a server whose run was interrupted before its stop step.
    setsid timeout 3600 "$@" --port-file "$portfile" </dev/null >"$log" 2>&1 &
    pid=$!
    echo "$pid" >"$pidfile"
    for _ in $(seq 1 300); do
        if [[ -s $portfile ]]; then
            echo "$name listening: $(cat "$portfile")"
            exit 0
        fi
        running "$pid" || break
        sleep 0.1
    done
    echo "$name did not start:"
    cat "$log"
    stop
    exit 1
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop DIR NAME [COMMAND...]" >&2
    exit 2
    ;;
esac
