#!/usr/bin/env bash
# Builds examples/Example.nsi against the built plug-in and runs it under Wine twice: driven
# through the wizard with real clicks (xdotool, positions from the layout), then silently.
# Checks from Linux the installed files, the all-users .lnk files and that no window showed.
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
clean() { rm -rf "$install" "$(dirname "$install")/Viewboot.exe" "$programs" "$desktop/Zandor.lnk"; }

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
}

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
wizard_id() { xdotool search --onlyvisible --name '^Zandor安装程序$' 2>/dev/null | head -n 1 || true; }
has_wizard() { [[ -n $(wizard_id) ]]; }
shot() {  # NAME
    [[ -n $shots ]] || return 0
    mkdir -p "$shots"
    sleep 0.5
    import -window root -crop "590x467+$wx+$wy" "$shots/$1.png"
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

((status == 0)) && echo "example installer test passed"
exit $status
