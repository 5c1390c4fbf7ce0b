#!/usr/bin/env bash
# Another product of the house, end to end under Wine: tests/e2e/Product.nsi built against a
# plug-in of that product's profile, installed and uninstalled through the wizards with real
# clicks. It checks from Linux that links, their targets, folders, user data and registry
# carry the profile's names and none of the default product's, that the wizard shows the
# profile's own art, that the running viewer is found by the profile's program name and quits
# on its exit message, and that the statistics go out under the profile's product code.
# usage: run-product-e2e.sh PLUGIN_DIR VIEWER_EXE PROFILE_DIR PROFILE_NSH STATS_PORT WORK_DIR
#   STATS_PORT: the port of the plug-in's statistics URL, on 127.0.0.1
set -euo pipefail
plugin_dir=$1 viewer=$2 profile_dir=$3 nsh=$4 stats_port=$5 work=$6
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="${ZANDOR_WINEPREFIX:-$root/build/wine}"
run="$root/scripts/wine-run.sh"
helper="$root/tests/e2e/e2e.py"
shots="$work/shots"
rm -rf "$work" && mkdir -p "$work" "$shots"
: "${DISPLAY:?the driven run needs a display}"
status=0
fail() {
    echo "FAILED: $*"
    status=1
}

# The profile's values as p_<key> variables.
eval "$(python3 - "$root/tools/profile" "$profile_dir" <<'PY'
import shlex, sys
sys.path.insert(0, sys.argv[1])
import product_profile
for key, value in product_profile.read_profile(sys.argv[2]).items():
    print("p_%s=%s" % (key, shlex.quote(value)))
PY
)"
# What the default product is called wherever a name can land.
zandor_names='Zandor|RozidUri|Roziduri|Viewboot|Viewdesk|Harrowfield|Vesko软件|Orvane|ZOZ_AVER_IZOZURE'
if grep -Eq "$zandor_names" <<<"$(cat "$profile_dir/profile.json")"; then
    echo "FAILED: the profile under test uses the default product's names"
    exit 1
fi

soft="$p_stats_soft-e2e-$$"
makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DPROFILE_NSH="$nsh" -DVIEWER_EXE="$viewer" \
    -DSTATS_SOFT="$soft" -DOUTFILE="$work/${p_product_name}Setup_77.exe" \
    "$root/tests/e2e/Product.nsi" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log"
    exit 1
}

# --- where things land --------------------------------------------------------------------
parent="$prefix/drive_c/Program Files (x86)/$p_install_folder"
install="$parent/$p_version_folder"
group="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$p_menu_group"
programs="$group/$p_menu_folder"
desktop="$prefix/drive_c/users/Public/Desktop"
roaming() { echo "$prefix"/drive_c/users/*/AppData/Roaming; }
user="$(basename "$(dirname "$(dirname "$(roaming)")")")"
key="HKLM\\$p_install_time_key"
install_time() {
    "$run" reg query "$key" /v InstallTime /reg:32 2>/dev/null | tr -d '\r' |
        sed -nE 's/.*InstallTime +REG_SZ +//p'
}
clean() {
    rm -rf "$parent" "$programs" "$desktop/$p_product_link.lnk" "$(roaming)/$p_user_data_folder" \
        "$prefix/drive_c/e2e-product-viewer.txt"
    "$run" reg delete "$key" /f /reg:32 >/dev/null 2>&1 || true
}
utf16le() { iconv -f UTF-16LE -t UTF-8 "$1" 2>/dev/null | tr -d '\r'; }
link_target() { python3 "$helper" lnk "$1" 2>&1; }

# --- driving ------------------------------------------------------------------------------
source "$root/tests/e2e/drive.sh"
# The wizards are found by process, not by title: the titles are the language tables'.
visible_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }
first_window() { local pid; for pid in "$@"; do visible_of "$pid"; done | head -n 1; }
other_window() { visible_of "$1" | grep -vx "$2" | head -n 1 || true; }
has_window() { [[ -n $(visible_of "$1") ]]; }
has_other_window() { [[ -n $(other_window "$1" "$2") ]]; }
started=()
stop_started() {
    local pid
    for pid in "${started[@]}" $(uninstaller_pids); do kill "$pid" 2>/dev/null || true; done
}
claim_stats_port "$stats_port"
fixture="$root/tests/stats/server-fixture.sh"
"$fixture" start "$work" statserver python3 "$root/tools/statserver/statserver.py" \
    --port "$stats_port" --db "$work/stats.sqlite3" --product-code "$p_stats_product_code" >/dev/null
trap 'stop_started; "$fixture" stop "$work" statserver' EXIT

# How far the wizard's start page is from an image: RMSE over the product name's area.
name_distance() {  # SHOT IMAGE
    local box=180x40+205+138
    convert "$1" +repage -crop "$box" +repage "$work/crop-shot.png"
    convert "$2" -background '#1b3252' -flatten -crop "$box" +repage "$work/crop-image.png"
    # compare's status tells only whether they differ; the figure is what counts.
    compare -metric RMSE "$work/crop-shot.png" "$work/crop-image.png" null: 2>&1 |
        sed -nE 's/^([0-9.]+).*/\1/p' || true
}

# --- driven install, the product's viewer running -----------------------------------------
clean
zandor_key='HKLM\SOFTWARE\Harrowfield\Roziduri'
has_zandor_key() { "$run" reg query "$zandor_key" /reg:32 >/dev/null 2>&1; }
zandor_key_before=false
has_zandor_key && zandor_key_before=true
marker="$work/started"
touch "$marker"
sleep 1  # file times of this run are newer than the marker
cp "$viewer" "$work/$p_viewer"
"$run" "$work/$p_viewer" 'C:\e2e-product-viewer.txt' >"$work/viewer.log" 2>&1 &
viewer_pid=$!
started+=($viewer_pid)
wait_for 30 test -s "$prefix/drive_c/e2e-product-viewer.txt" || fail "the stand-in viewer did not start"
"$run" "$work/${p_product_name}Setup_77.exe" >"$work/install.log" 2>&1 &
installer=$!
started+=($installer)
wait_for 60 has_window $installer || { echo "FAILED: no wizard window"; exit 1; }
win=$(visible_of $installer | head -n 1)
# No language file: NSIS's $LANGUAGE is 1033, so the English table names the window.
title=$(xdotool getwindowname "$win")
[[ $title == "$p_product_name Setup" ]] || fail "the install wizard is titled '$title'"
place "$win"
layout=InputSettingInst.xml
sleep 1.5
import -window root -crop "590x355+$wx+$wy" "$shots/01-start.png"
own=$(name_distance "$shots/01-start.png" "$p_skin/bk_ins_01a.png")
theirs=$(name_distance "$shots/01-start.png" "$root/src/skin/bk_ins_01a.png")
python3 -c "import sys; a, b = map(float, sys.argv[1:]); sys.exit(0 if a * 4 < b else 1)" "$own" "$theirs" ||
    fail "the start page does not show the profile's art (distance $own to it, $theirs to the default)"
click btnInstallNow
wait_for 20 has_other_window $installer "$win" || fail "the running $p_viewer was not asked about"
box=$(other_window $installer "$win")
if [[ -n $box ]]; then
    saved_x=$wx saved_y=$wy
    place "$box"
    layout=ComboxInputSettingInst.xml
    click btnOk
    wx=$saved_x wy=$saved_y layout=InputSettingInst.xml
fi
wait_for 20 not kill -0 $viewer_pid 2>/dev/null || fail "the viewer did not quit"
grep -qx "$p_exit_message" "$prefix/drive_c/e2e-product-viewer.txt" 2>/dev/null ||
    fail "the viewer got no $p_exit_message"
wait_for 30 test -f "$install/folders.txt" || fail "the install did not run"
sleep 1.5  # the finish tick
import -window root -crop "590x405+$wx+$wy" "$shots/02-finish.png"
click btnInstallFinish
wait_for 30 not kill -0 $installer 2>/dev/null || { fail "the wizard did not close"; kill $installer; }
wait $installer || fail "the installer ended with status $?"

# --- what the install left, by name -------------------------------------------------------
want="C:\\Program Files (x86)\\$p_install_folder"
for f in "$install/$p_viewer" "$install/$p_uninstaller" "$parent/$p_launcher"; do
    [[ -f $f ]] || fail "no ${f#$prefix/}"
done
[[ $(link_target "$programs/$p_product_link.lnk") == "$want\\$p_launcher" ]] ||
    fail "$p_product_link.lnk starts '$(link_target "$programs/$p_product_link.lnk")'"
[[ $(link_target "$programs/$p_uninstall_link.lnk") == "$want\\$p_version_folder\\$p_uninstaller" ]] ||
    fail "$p_uninstall_link.lnk starts '$(link_target "$programs/$p_uninstall_link.lnk")'"
[[ $(link_target "$desktop/$p_product_link.lnk") == "$want\\$p_launcher" ]] ||
    fail "the desktop link starts '$(link_target "$desktop/$p_product_link.lnk")'"
[[ $(ls "$programs" | sort | tr '\n' ' ') == "$p_product_link.lnk $p_uninstall_link.lnk " ]] ||
    fail "the menu folder holds: $(ls "$programs" | tr '\n' ' ')"
first_time=$(install_time)
[[ $first_time =~ ^[\ 0-9]{4}[0-9]{10}$ ]] || fail "no install time under $key ('$first_time')"
userdata="$(roaming)/$p_user_data_folder/userdata/userdata.ini"
[[ $(tr -d '\r' <"$userdata" 2>/dev/null) == $'['"$p_user_data_section"$']\nUserId=77' ]] ||
    fail "userdata.ini reads '$(cat "$userdata" 2>/dev/null)'"
expected_folders="C:\\users\\$user\\AppData\\Roaming\\$p_user_data_folder
C:\\ProgramData\\$p_program_data_folder"
[[ $(utf16le "$install/folders.txt") == "$expected_folders" ]] ||
    fail "GetUserTempPath and GetProgramDataDir answered '$(utf16le "$install/folders.txt")'"
# Nothing this run wrote is named for the default product (Wine's own files aside).
find "$prefix/drive_c" -newer "$marker" -not -path '*/windows/*' -not -path '*/Temp/*' \
    -not -path '*/temp/*' >"$work/written.txt" 2>/dev/null || true
if grep -E "$zandor_names" "$work/written.txt" >"$work/foreign.txt"; then
    fail "the run wrote the default product's names: $(tr '\n' ' ' <"$work/foreign.txt")"
fi
has_zandor_key && ! $zandor_key_before && fail "the run wrote the default product's key $zandor_key"

# --- driven uninstall ---------------------------------------------------------------------
"$run" "$install/$p_uninstaller" >"$work/uninstall.log" 2>&1 &
started+=($!)
uwin=""
for _ in $(seq 1 600); do
    uwin=$(first_window $(uninstaller_pids))
    [[ -n $uwin ]] && break
    sleep 0.1
done
if [[ -z $uwin ]]; then
    fail "no uninstall wizard"
else
    title=$(xdotool getwindowname "$uwin")
    [[ $title == "$p_product_name Uninstall" ]] || fail "the uninstall wizard is titled '$title'"
    place "$uwin"
    layout=InputSettingUninst.xml
    sleep 1
    click btnYes
    click btnUnInstallStart
    wait_for 30 test ! -e "$install/$p_uninstaller" || fail "the uninstall did not run"
    sleep 2.5  # the viewer wait and the finish tick
    import -window root -crop "494x266+$wx+$wy" "$shots/03-uninstall-finish.png"
    click btnUnInstallFinish
    wait_for 60 not uninstaller_running || fail "the uninstaller did not end"
fi
[[ ! -e $parent ]] || fail "the program folder is left: $(find "$parent" | tr '\n' ' ')"
[[ ! -e $programs ]] || fail "the menu folder is left"
[[ -d $group ]] || fail "the menu group $p_menu_group went too"
[[ ! -e $desktop/$p_product_link.lnk ]] || fail "the desktop link is left"
[[ -z $(install_time) ]] || fail "the install time is left under $key"

# --- the statistics: product code in the path, the install time read back ------------------
grep -q "POST /$p_stats_product_code/stat.php" "$work/statserver.log" ||
    fail "no request to /$p_stats_product_code/stat.php: $(grep POST "$work/statserver.log" | head -n 3)"
python3 - "$stats_port" "$soft" "$first_time" <<'PY' || fail "the statistics server did not store the expected events"
import json, sys, urllib.request
port, soft, installed = sys.argv[1:]
url = "http://127.0.0.1:%s/report.json?soft=%s" % (port, soft)
events = sorted(json.load(urllib.request.urlopen(url, timeout=20))["events"], key=lambda e: e["id"])
got = [(e["type"], e["md5_ok"], e["key_ok"], e["fields_ok"]) for e in events]
if got != [(1, 1, 1, 1), (3, 1, 1, 1)]:
    sys.exit("events: %s" % got)
if events[1]["softinstalltime"] != installed:
    sys.exit("the uninstall reported the install time %r, not %r" % (events[1]["softinstalltime"], installed))
PY

((status == 0)) && echo "end-to-end run of $p_product_name passed; screenshots in $shots"
exit $status
