#!/usr/bin/env bash
# Runs the example installer and uninstaller under Wine as a person would (the end-to-end
# driver: real clicks and keys on their windows), shows the message box in both modes, and saves
# a screenshot of every window state under build/demo/, with the statistics report of the run;
# then both wizards in English (an installer with $LANGUAGE 1033) under build/demo/en-US/, and
# the house's second product's start page as build/demo/product-start.png.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/common.sh"

out="$BUILD/demo"
rm -rf "$out" && mkdir -p "$out"

ZANDOR_IDLE_EXE="$BUILD/dist/bin/zandor_idle.exe" session_start
echo "demo: display $DISPLAY"

trap session_stop EXIT

shoot() {  # WINDOW NAME
    sleep 1  # let the window finish painting
    shots=$((shots + 1))
    local file
    file="$(printf '%s/%02d-%s.png' "$out" "$shots" "$2")"
    import -window "$1" "$file"
    echo "demo: saved $file"
}

press() {  # WINDOW KEY
    xdotool windowactivate --sync "$1" key --clearmodifiers "$2" 2>/dev/null ||
        xdotool key --window "$1" "$2"
}

# wait_pid_window PID SECONDS: prints the id of a visible window of that process.
wait_pid_window() {
    local i id
    for i in $(seq 1 $(($2 * 10))); do
        id="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true)"
        if [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

fail() {
    echo "demo: $*" >&2
    exit 1
}

shots=0
# The example installer and its uninstaller driven through their pages with real clicks and
# keys (each page is saved), then run silently; the files and links are checked from Linux.
"$ROOT/tests/e2e/run-e2e.sh" "$ROOT/dist/x86-unicode" "$BUILD/dist/bin/Viewdesk.exe" \
    "$out/run" "$out" >"$out/installer.log" 2>&1 || {
    tail -n 20 "$out/installer.log"
    fail "the example installer run failed"
}
shots=$(find "$out" -maxdepth 1 -name '*.png' | wc -l)
echo "demo: the example installed and uninstalled; $shots page screenshots"

# The skinned message box in both of its modes; Escape answers each.
"$ROOT/scripts/wine-run.sh" "$BUILD/dist/bin/zandor_messagebox_demo.exe" >"$out/messagebox.log" 2>&1 &
boxes=$!
for mode in confirm notice; do
    win="$(wait_pid_window "$boxes" 30)" || fail "the $mode message box did not show"
    shoot "$win" "messagebox-$mode"
    press "$win" Escape
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --pid "$boxes" 2>/dev/null | grep -qx "$win" || break
        sleep 0.1
    done
done
wait "$boxes" || fail "the message box demo exited with status $?"

# Both wizards and the message box in English: an installer that sets $LANGUAGE to 1033.
"$ROOT/tests/e2e/run-language.sh" "$ROOT/dist/x86-unicode" "$BUILD/dist/bin/Viewdesk.exe" \
    "$out/language" "$out/en-US" >"$out/language.log" 2>&1 || {
    tail -n 20 "$out/language.log"
    fail "the en-US run failed"
}
echo "demo: the en-US pages saved in $out/en-US"

# The house's second product, from its profile: installed and uninstalled end to end; its
# start page is kept.
product="$BUILD/demo-product"
"$ROOT/tests/e2e/run-product-e2e.sh" "$product/bin" "$product/bin/Viewdesk.exe" \
    "$ROOT/profiles/pendrix" "$product/generated/profile/ZandorProfile.nsh" 8766 \
    "$out/product" >"$out/product.log" 2>&1 || {
    tail -n 20 "$out/product.log"
    fail "the second product's run failed"
}
cp "$out/product/shots/01-start.png" "$out/product-start.png"
echo "demo: the second product's start page saved as $out/product-start.png"

# The statistics the run reported, as the reference server shows them.
"$ROOT/tests/stats/server-fixture.sh" start "$out" statserver python3 "$ROOT/tools/statserver/statserver.py" \
    --port 0 --db "$out/run/stats.sqlite3" >/dev/null
stats_port="$(cat "$out/statserver.port")"
report="http://127.0.0.1:$stats_port/report"
python3 - "$report" "$out/report.html" <<'PY'
import sys, urllib.request
with urllib.request.urlopen(sys.argv[1], timeout=10) as reply:
    open(sys.argv[2], "wb").write(reply.read())
PY
events="$(python3 -c 'import json,sys,urllib.request; print(len(json.load(urllib.request.urlopen(sys.argv[1]))["events"]))' "$report.json" 2>/dev/null || echo "?")"
"$ROOT/tests/stats/server-fixture.sh" stop "$out" statserver
echo "demo: $events statistics events; the server's report saved as $out/report.html"
session_stop
trap - EXIT
echo "demo: $shots screenshots in $out"
