#!/usr/bin/env bash
# Builds examples/Example.nsi against the built plug-in and runs it under Wine: installed
# through the wizard with real clicks and keys (xdotool, positions from the layouts), then
# uninstalled through the uninstall wizard (reasons ticked, a comment typed); then installed
# and uninstalled silently. Checks from Linux the installed files, the all-users .lnk files,
# the install time in the registry, the survey the uninstaller wrote, that everything is gone
# after each uninstall and that no window showed in the silent runs.
# usage: run-example-installer.sh PLUGIN_DIR VIEWER_EXE WORK_DIR [SHOT_DIR]
set -euo pipefail
plugin_dir=$1 viewer=$2 work=$3 shots=${4:-}
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="${ZANDOR_WINEPREFIX:-$root/build/wine}"
rm -rf "$work" && mkdir -p "$work"
: "${DISPLAY:?the driven run needs a display}"

makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DVIEWER_EXE="$viewer" -DSTEP_MS=700 \
    -DOUTFILE="$work/ZandorExample.exe" "$root/examples/Example.nsi" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log"
    exit 1
}
cp "$work/ZandorExample.exe" "$work/ZandorExample_SILENT.exe"

install="$prefix/drive_c/Program Files (x86)/RozidUri/2.0"
programs="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vesko软件/Zandor"
desktop="$prefix/drive_c/users/Public/Desktop"
status=0
fail() {
    echo "FAILED: $*"
    status=1
}
reasons_file() { echo "$prefix"/drive_c/users/*/AppData/Roaming/RozidUri/UninstallLog/reasons.txt; }
clean() {
    rm -rf "$install" "$(dirname "$install")/Viewboot.exe" "$programs" "$desktop/Zandor.lnk"
    rm -f "$(reasons_file)"
}
# The 32-bit view of HKLM, where a 32-bit installer writes.
install_time() {
    "$root/scripts/wine-run.sh" reg query 'HKLM\SOFTWARE\Harrowfield\Roziduri' /v InstallTime /reg:32 2>/dev/null |
        tr -d '\r' | sed -nE 's/.*InstallTime +REG_SZ +//p'
}

check_install() {  # LABEL
    local f
    for f in readme.txt license.txt Zandor.ini Viewdesk.exe Uninstall.exe offers.txt setup-post.txt; do
        [[ -f $install/$f ]] || fail "$1: no $f in the install folder"
    done
    cmp -s "$root/examples/payload/readme.txt" "$install/readme.txt" || fail "$1: readme.txt differs"
    cmp -s "$viewer" "$install/Viewdesk.exe" || fail "$1: Viewdesk.exe differs"
    [[ -f $(dirname "$install")/Viewboot.exe ]] || fail "$1: no launcher beside the install folder"
    [[ -f $programs/Zandor.lnk && -f $programs/卸载Zandor.lnk ]] || fail "$1: start-menu links missing"
    [[ -f $desktop/Zandor.lnk ]] || fail "$1: desktop link missing"
    # A .lnk holds its target as text: the launcher in the parent folder.
    grep -qa 'Viewboot.exe' "$programs/Zandor.lnk" || fail "$1: product link does not start Viewboot.exe"
    [[ $(install_time) =~ ^[\ 0-9]{4}[0-9]{10}$ ]] || fail "$1: no install time in the registry ('$(install_time)')"
}

check_uninstalled() {  # LABEL
    [[ ! -e $install ]] || fail "$1: the install folder is left: $(ls "$install" | tr '\n' ' ')"
    [[ ! -e $(dirname "$install")/Viewboot.exe ]] || fail "$1: the launcher is left"
    [[ ! -e $programs ]] || fail "$1: the start-menu folder is left"
    [[ ! -e $desktop/Zandor.lnk ]] || fail "$1: the desktop link is left"
    [[ -z $(install_time) ]] || fail "$1: the install time is left in the registry"
}

# Whether a program of this prefix runs the uninstaller's temporary copy.
uninstaller_running() {
    local pid
    for pid in $(pgrep -f 'nsu[^ ]*[.]tmp.Un[.]exe' 2>/dev/null); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" && return 0
    done
    return 1
}

# The survey as the uninstaller wrote it, UTF-16 to UTF-8.
reasons() { iconv -f UTF-16 -t UTF-8 "$(reasons_file)" 2>/dev/null | tr -d '\r'; }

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
window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
wizard_id() { window_id 'Zandor安装程序'; }
has_wizard() { [[ -n $(wizard_id) ]]; }
uninstall_id() { window_id 'Zandor卸载程序'; }
has_uninstall() { [[ -n $(uninstall_id) ]]; }
shot() {  # NAME [WIDTHxHEIGHT]
    [[ -n $shots ]] || return 0
    mkdir -p "$shots"
    sleep 0.5
    import -window root -crop "${2:-590x467}+$wx+$wy" "$shots/$1.png"
}
click() {  # X Y (window coordinates, from InputSettingInst.xml)
    xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click 1
    sleep 0.3
}

# --- driven run -------------------------------------------------------------------------
clean
"$root/scripts/wine-run.sh" "$work/ZandorExample.exe" >"$work/driven.log" 2>&1 &
installer=$!
wait_for 60 has_wizard || { kill $installer; echo "FAILED: no wizard window"; exit 1; }
win=$(wizard_id)
eval "$(xdotool getwindowgeometry --shell "$win")"
wx=$X wy=$Y
sleep 1
shot 01-start
click 530 320                       # btnChangeCustom, 480,310 100x20
shot 02-custom-settings
click 293 239                       # btnInstallNow, 220,215 147x48
sleep 1.6                           # about half of the payload's steps
shot 03-installing
wait_for 30 test -f "$install/setup-post.txt" || fail "the install did not run"
sleep 1.5                           # the finish tick
shot 04-finish
click 523 362                       # btnInstallFinish, 483,348 80x28
wait_for 20 bash -c "! kill -0 $installer 2>/dev/null" || { fail "the wizard did not close"; kill $installer; }
wait $installer || fail "the driven installer ended with status $?"
check_install driven
grep -q "desktop link chosen: 1" <(iconv -f UTF-16LE -t UTF-8 "$install/setup-post.txt") ||
    fail "OnSetupPost did not read ckCreateLink as chosen"

# --- driven uninstall: ask, reasons, progress, finish -----------------------------------
# The uninstaller copies itself to the temporary folder and runs from there, so the process
# started here ends at once; the wizard's window tells when the run is over.
"$root/scripts/wine-run.sh" "$install/Uninstall.exe" >"$work/uninstall.log" 2>&1 &
wait_for 60 has_uninstall || fail "no uninstall wizard"
if has_uninstall; then
    win=$(uninstall_id)
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$X wy=$Y
    sleep 1
    shot 05-uninstall-ask 494x266
    click 325 219                   # btnYes, 288,205 74x28
    click 57 107                    # ckDonotUse01, 45,100 140x15
    click 202 235                   # ckOther02, 190,228 140x15
    click 250 273                   # edtSetInstallPath, 50,262 398x22
    # The placeholder goes key by key: select-all does not reach the native edit here.
    xdotool key --clearmodifiers End $(printf 'BackSpace %.0s' $(seq 1 11))
    xdotool type --delay 60 "slow start, see 看图"
    shot 06-uninstall-reasons 494x369
    click 325 326                   # btnUnInstallStart, 288,312 74x28
    sleep 1.2                       # a few of the payload's steps
    shot 07-uninstalling 494x266
    wait_for 30 test ! -e "$install/readme.txt" || fail "the uninstall did not run"
    wait_for 30 test -n "$(reasons)" || fail "the uninstaller wrote no survey"
    sleep 4                         # the last steps and the finish tick
    shot 08-uninstall-finish 494x266
    click 415 219                   # btnUnInstallFinish, 378,205 74x28
    wait_for 20 not has_uninstall ||
        fail "the uninstall wizard did not close"
    wait_for 60 not uninstaller_running || fail "the uninstaller did not end"
    check_uninstalled driven
    # ckDonotUse01 (2) + ckOther02 (1024) + a comment (1).
    expected=$'mask=1027\ncomment=slow start, see 看图'
    [[ $(reasons) == "$expected" ]] || fail "the survey reads '$(reasons)', not '$expected'"
fi

# --- silent run: the name holds _SILENT -------------------------------------------------
clean
"$root/scripts/wine-run.sh" "$work/ZandorExample_SILENT.exe" >"$work/silent.log" 2>&1 &
installer=$!
seen=0
while kill -0 $installer 2>/dev/null; do
    [[ -n $(wizard_id) ]] && seen=1
    sleep 0.1
done
wait $installer || fail "the silent installer ended with status $?"
((seen == 0)) || fail "the silent install showed the wizard"
check_install silent

# --- silent uninstall: /S, nothing shows and nothing was chosen -------------------------
"$root/scripts/wine-run.sh" "$install/Uninstall.exe" /S >"$work/silent-uninstall.log" 2>&1 &
seen=0
sleep 1
for _ in $(seq 1 600); do
    [[ -n $(uninstall_id) ]] && seen=1
    uninstaller_running || break
    sleep 0.1
done
((seen == 0)) || fail "the silent uninstall showed the wizard"
check_uninstalled silent
[[ $(reasons) == $'mask=0\ncomment=' ]] || fail "the silent survey reads '$(reasons)'"

((status == 0)) && echo "example installer test passed"
exit $status
