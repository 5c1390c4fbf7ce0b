#!/usr/bin/env bash
# The example's uninstaller removes only what its installer listed, run for real under Wine:
#   1. copied into a folder of the user's (with files named like the payload, an install log
#      and a launcher in the parent) and run there with /S: it removes nothing and fails;
#   2. a file the user added to the install folder survives the uninstall, with the folder;
#   3. a plain install and uninstall leave nothing behind.
# usage: run-uninstall-log.sh PLUGIN_DIR VIEWER_EXE WORK_DIR
set -euo pipefail
plugin_dir=$1 viewer=$2 work=$3
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="${ZANDOR_WINEPREFIX:-$root/build/wine}"
run="$root/scripts/wine-run.sh"
rm -rf "$work" && mkdir -p "$work"
status=0
fail() {
    echo "FAILED: $*"
    status=1
}

makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DVIEWER_EXE="$viewer" -DSTEP_MS=0 \
    -DSTATS_SOFT="uninstall-log-$$" -DOUTFILE="$work/ZandorExample.exe" \
    "$root/examples/Example.nsi" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log"
    exit 1
}

product='C:\zlogtest\RozidUri'
install_win="$product\\2.0"
parent="$prefix/drive_c/zlogtest/RozidUri"
install="$parent/2.0"
foreign="$prefix/drive_c/zlogtest-user/Downloads"
payload=(readme.txt license.txt Zandor.ini Viewdesk.exe Uninstall.exe offers.txt setup-post.txt
         upload.txt exports.txt readme-copy.txt core1.tmp install.log)
key='HKLM\SOFTWARE\Harrowfield\Roziduri'
has_key() { "$run" reg query "$key" /reg:32 >/dev/null 2>&1; }
clean() {
    rm -rf "$prefix/drive_c/zlogtest" "$prefix/drive_c/zlogtest-user"
    "$run" reg delete "$key" /f /reg:32 >/dev/null 2>&1 || true
}
# uninstaller_running: the uninstaller's temporary copy, which does the work after /S returns.
source "$root/tests/e2e/drive.sh"
install_silently() {
    "$run" "$work/ZandorExample.exe" /S "/D=$install_win" >"$work/install.log" 2>&1 ||
        fail "the silent install ended with status $?"
    local f
    for f in "${payload[@]}"; do [[ -f $install/$f ]] || fail "the install made no $f"; done
    [[ -f $parent/Viewboot.exe ]] || fail "the install made no launcher"
}
uninstall_silently() {
    "$run" "$install/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller ended with status $?"
    sleep 1
    local _
    for _ in $(seq 1 300); do
        uninstaller_running || break
        sleep 0.1
    done
    ! uninstaller_running || fail "the uninstaller did not end"
}

clean
trap clean EXIT

# --- 1. a copy in the user's folder -------------------------------------------------------
install_silently
mkdir -p "$foreign/sub"
for f in readme.txt license.txt core-backup.tmp Zandor.ini; do echo "the user's $f" >"$foreign/$f"; done
cp "$install/install.log" "$foreign/install.log"   # even a log beside it does not make it ours
echo "the user's launcher" >"$(dirname "$foreign")/Viewboot.exe"
cp "$install/Uninstall.exe" "$foreign/Uninstall.exe"
before="$(cd "$(dirname "$foreign")" && find . -type f | sort | xargs sha256sum)"
# _?= runs it in place, as its own temporary copy would, so its exit code is the real one.
set +e
"$run" "$foreign/Uninstall.exe" /S '_?=C:\zlogtest-user\Downloads' >"$work/foreign.log" 2>&1
code=$?
set -e
((code != 0)) || fail "the uninstaller ran in a folder it was not installed to (exit code 0)"
after="$(cd "$(dirname "$foreign")" && find . -type f | sort | xargs sha256sum)"
[[ $before == "$after" ]] || fail "the uninstaller changed the user's folder: $(diff <(echo "$before") <(echo "$after"))"
for f in "${payload[@]}"; do [[ -f $install/$f ]] || fail "the refused run removed $f from the install"; done

# --- 2. a file the user added to the install folder ---------------------------------------
echo "notes" >"$install/my-notes.txt"
uninstall_silently
[[ -f $install/my-notes.txt ]] || fail "the user's file in the install folder was removed"
left="$(ls -A "$install" | tr '\n' ' ')"
[[ $left == "my-notes.txt " ]] || fail "the uninstall left '$left', not only the user's file"
[[ ! -e $parent/Viewboot.exe ]] || fail "the launcher is left"
! has_key || fail "the product's registry key is left"

# --- 3. a plain install and uninstall -------------------------------------------------------
rm -rf "$prefix/drive_c/zlogtest"
install_silently
uninstall_silently
[[ ! -e $install ]] || fail "the install folder is left: $(ls -A "$install" | tr '\n' ' ')"
[[ ! -e $parent ]] || fail "the product folder is left: $(ls -A "$parent" | tr '\n' ' ')"
! has_key || fail "the product's registry key is left"

((status == 0)) && echo "uninstall log test passed"
exit $status
