#!/usr/bin/env bash
# Both wizards in the installer's language, under Wine on the current display, driven with
# real clicks and keys: an installer built from Language.nsi sets $LANGUAGE before it opens
# them.
#   1033 (en-US): every page of both wizards and the message box in both modes (a path too short
#     to install into, then the running test viewer), each saved and checked: the window titles,
#     a few pixel colours, and the English art where the layout places it.
#   1036 (a language the tables lack): the wizards open in the default language, zh-CN.
# usage: run-language.sh PLUGIN_DIR VIEWER_EXE WORK_DIR [SHOT_DIR]
set -euo pipefail
plugin_dir=$1 viewer=$2 work=$3 shots=${4:-$3/shots}
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="${ZANDOR_WINEPREFIX:-$root/build/wine}"
helper="$root/tests/e2e/e2e.py"
skin="$root/src/skin"
rm -rf "$work" && mkdir -p "$work" "$shots"
: "${DISPLAY:?the driven run needs a display}"

for langid in 1033 1036; do
    makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DLANGID=$langid -DOUTFILE="$work/Language$langid.exe" \
        "$root/tests/e2e/Language.nsi" >"$work/makensis-$langid.log" 2>&1 || {
        cat "$work/makensis-$langid.log"
        exit 1
    }
done

programs="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vesko软件/Zandor"
desktop="$prefix/drive_c/users/Public/Desktop"
viewer_record="$prefix/drive_c/e2e-language-viewer.txt"
clean() { rm -rf "$programs" "$desktop/Zandor.lnk" "$viewer_record"; }

source "$root/tests/e2e/drive.sh"
layout=""
shot() {  # NAME WIDTHxHEIGHT PIXEL-CHECK...
    local name=$1 size=$2
    shift 2
    xdotool mousemove 0 0               # no button shows its hot frame
    sleep 0.5
    import -window root -crop "$size+$wx+$wy" "$shots/$name.png"
    python3 "$helper" pixels "$shots/$name.png" "$@" || fail "$name: the page does not look as expected"
}
art() {  # SHOT CONTROL ENTRY: the control shows this run's art of ENTRY, not the other one
    local shown="$skin/$3" other="$skin/en-US/$3"
    [[ $english == 1 ]] && { shown="$skin/en-US/$3" other="$skin/$3"; }
    python3 "$helper" art "$shots/$1.png" "$skin/$layout" "$2" "$shown" "$other" ||
        fail "$1: $2 does not show the art of its language"
}
# Windows are found by title: a wizard in another language than expected is never found.
titled() { window_id "$1"; }
has_titled() { [[ -n $(window_id "$1") ]]; }
box_shot() {  # ANSWER NAME PIXEL-CHECK...: the install wizard's message box, saved and answered
    local box answer=$1
    box=$(other_window "$installer" "$win")
    [[ -n $box ]] || return 0
    local saved_x=$wx saved_y=$wy
    place "$box"
    layout=ComboxInputSettingInst.xml
    shift
    shot "$1" 352x180 "${@:2}"
    click "$answer"
    wx=$saved_x wy=$saved_y layout=InputSettingInst.xml
}
erase_field() {  # characters to delete at the end of the focused edit
    xdotool key --clearmodifiers End $(printf 'BackSpace %.0s' $(seq 1 "$1"))
}

started=()
trap 'for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done; clean' EXIT

# --- en-US --------------------------------------------------------------------------------
english=1
clean
"$root/scripts/wine-run.sh" "$work/Language1033.exe" >"$work/install-1033.log" 2>&1 &
installer=$!
started+=($installer)
wait_for 60 has_titled 'Zandor Setup' || { echo "FAILED: no wizard titled 'Zandor Setup'"; exit 1; }
win=$(titled 'Zandor Setup')
place "$win"
layout=InputSettingInst.xml
sleep 1
shot en-01-start 590x355 293,239,blue 295,125,blue
art en-01-start btnInstallNow btn_startins.png
click btnChangeCustom
click ckCreateLink                   # no desktop link: the run leaves only the start-menu links
shot en-02-custom-settings 590x467 293,239,blue
# A path too short to install into: the notice.
click edtSetInstallPath
erase_field 60
xdotool type --delay 40 'C:\x'
click btnInstallNow
wait_for 20 has_other_window "$installer" "$win" || fail "no notice for a short path"
box_shot btnOnlyOk en-03-notice 200,144,light 106,72,orange
wait_for 10 not has_other_window "$installer" "$win" || fail "the notice did not close"
click edtSetInstallPath
erase_field 10
xdotool type --delay 40 'C:\Program Files (x86)\ZandorLanguage'
# The viewer running: the question.
"$root/scripts/wine-run.sh" "$viewer" 'C:\e2e-language-viewer.txt' >"$work/viewer.log" 2>&1 &
viewer_pid=$!
started+=($viewer_pid)
wait_for 30 test -s "$viewer_record" || fail "the test viewer did not start"
click btnInstallNow
wait_for 20 has_other_window "$installer" "$win" || fail "the running viewer was not asked about"
box_shot btnOk en-04-viewer-question 200,144,light 56,72,orange
wait_for 20 not kill -0 $viewer_pid 2>/dev/null || fail "the viewer did not quit"
sleep 1
shot en-05-installing 590x405 60,356,blue 540,356,dark
wait_for 20 test -e "$programs" || fail "the install did not finish"
sleep 1.5
shot en-06-install-finish 590x405 421,362,blue
art en-06-install-finish btnInstallRun btn_run.png
art en-06-install-finish btnInstallFinish btn_finish.png
click btnInstallFinish
# The uninstall wizard of the same installer.
wait_for 30 has_titled 'Zandor Uninstall' || fail "no wizard titled 'Zandor Uninstall'"
win=$(titled 'Zandor Uninstall')
if [[ -n $win ]]; then
    place "$win"
    layout=InputSettingUninst.xml
    sleep 1
    shot en-07-uninstall-ask 494x266 325,219,blue 110,111,orange
    art en-07-uninstall-ask btnYes btn_yes.png
    art en-07-uninstall-ask btnNo btn_no.png
    click btnYes
    shot en-08-uninstall-reasons 494x369 52,235,dark 294,326,blue
    click btnUnInstallStart
    sleep 1
    shot en-09-uninstalling 494x266 30,234,blue
    sleep 3.5
    shot en-10-uninstall-finish 494x266 122,113,green 415,219,blue
    art en-10-uninstall-finish btnUnInstallFinish btn_sure.png
    click btnUnInstallFinish
fi
wait_for 30 not kill -0 $installer 2>/dev/null || { fail "the installer did not end"; kill $installer; }
wait $installer || fail "the en-US installer ended with status $?"
clean

# --- a language without a table: the default ---------------------------------------------
english=0
"$root/scripts/wine-run.sh" "$work/Language1036.exe" >"$work/install-1036.log" 2>&1 &
installer=$!
started+=($installer)
fallback_page() {  # TITLE LAYOUT SHOT SIZE CHECK CONTROL ENTRY CLOSE
    wait_for 60 has_titled "$1" || { fail "LANGID 1036: no wizard titled '$1'"; return 0; }
    place "$(titled "$1")"
    layout=$2
    sleep 1
    shot "$3" "$4" "$5"
    art "$3" "$6" "$7"
    click "$8"
}
fallback_page 'Zandor安装程序' InputSettingInst.xml fallback-start 590x355 293,239,blue \
    btnInstallNow btn_startins.png btnClosePageStart
fallback_page 'Zandor卸载程序' InputSettingUninst.xml fallback-uninstall-ask 494x266 325,219,blue \
    btnYes btn_yes.png btnClosePageAsk
wait_for 30 not kill -0 $installer 2>/dev/null || { fail "the 1036 installer did not end"; kill $installer; }

((status == 0)) && echo "language run passed; screenshots in $shots"
exit $status
