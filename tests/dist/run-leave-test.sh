#!/usr/bin/env bash
# Builds LeaveTest.nsi for one mistake and wizard, starts the run with real clicks under Wine,
# and checks that once the worker has ended the wizard names the cause in a debugger line and
# its close button ends the installer's process.
# usage: run-leave-test.sh PLUGIN_DIR WORK_DIR MISTAKE WIZARD CAUSE
set -euo pipefail
plugin_dir=$1 work=$2 mistake=$3 wizard=$4 cause=$5
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
rm -rf "$work" && mkdir -p "$work"
source "$here/driven.sh"
build_installer LeaveTest -DMISTAKE="$mistake" -DWIZARD="$wizard"

clean
WINEDEBUG=warn+seh "$root/scripts/wine-run.sh" "$work/LeaveTest.exe" >"$work/run.log" 2>&1 &
installer=$!
trap 'kill $installer 2>/dev/null || true; clean' EXIT
if [[ $wizard == install ]]; then
    wait_for 60 has_wizard || { echo "FAILED: no wizard window"; exit 1; }
    place "$(wizard_id)"
    layout=InputSettingInst.xml
    sleep 1
    click btnInstallNow
else
    wait_for 60 has_uninstall || { echo "FAILED: no wizard window"; exit 1; }
    place "$(uninstall_id)"
    layout=InputSettingUninst.xml
    sleep 1
    click btnYes
    click btnUnInstallStart
fi
seen() { grep -qF "the run ended unreported ($cause)" "$work/run.log"; }
wait_for 10 seen || { echo "FAILED: no debugger line naming: $cause"; tail -5 "$work/run.log"; exit 1; }
sleep 0.5
click btnClosePageOn
wait_for 20 not kill -0 $installer 2>/dev/null || { echo "FAILED: the wizard did not close"; exit 1; }
wait $installer || { echo "FAILED: the installer ended with status $?"; exit 1; }
echo "leave test $mistake $wizard passed"
