#!/usr/bin/env bash
# Where the include file looks for the plug-in, as makensis sees it: a script that never says
# where the DLL is stops at the !include with a line naming ZANDOR_PLUGIN_DIR and !addplugindir
# (not at the first call with NSIS's "Plugin not found"); a named folder without the DLL, and an
# ANSI script, stop there too; the folder named, or the DLL beside the include, builds.
# usage: check-include-lookup.sh DLL WORK_DIR
set -euo pipefail
dll=$1 work=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rm -rf "$work" && mkdir -p "$work/lone/include" "$work/dist/include" "$work/dist/x86-unicode" \
    "$work/empty"
# An include file copied away from the distribution, and one inside a distribution's layout.
cp "$root/include/ZandorSetup.nsh" "$work/lone/include/"
cp "$root/include/ZandorSetup.nsh" "$work/dist/include/"
cp "$dll" "$work/dist/x86-unicode/ZandorSetup.dll"

status=0
# CASE | include folder | makensis -D, or - | Unicode true/false (yes/no) | what makensis must print, or "built"
while IFS='|' read -r case include define unicode want; do
    script="$work/$case.nsi"
    {
        [[ $unicode == yes ]] && echo 'Unicode true' || echo 'Unicode false'
        echo "!include \"$work/$include/ZandorSetup.nsh\""
        printf 'OutFile "%s"\nFunction .onInit\n    ${ZandorInit}\nFunctionEnd\nSection\nSectionEnd\n' \
            "$work/$case.exe"
    } >"$script"
    args=()
    [[ $define != - ]] && args+=("-D$define")
    if makensis -V2 "${args[@]}" "$script" >"$work/$case.log" 2>&1; then got=built; else got=failed; fi
    if [[ $want == built ]]; then
        [[ $got == built ]] || { echo "FAILED: $case did not build:"; cat "$work/$case.log"; status=1; }
    elif [[ $got == built ]]; then
        echo "FAILED: $case built"
        status=1
    elif ! grep -qF -- "$want" "$work/$case.log"; then
        echo "FAILED: $case: makensis did not say: $want"
        cat "$work/$case.log"
        status=1
    elif grep -q 'Plugin not found' "$work/$case.log"; then
        echo "FAILED: $case got as far as the first call"
        status=1
    fi
done <<CASES
nowhere|lone/include|-|yes|ZandorSetup.dll is neither in ..\\x86-unicode beside this file nor in NSIS's Plugins\\x86-unicode: !define ZANDOR_PLUGIN_DIR 'path\\to\\dist\\x86-unicode' before the !include, which then does the !addplugindir /x86-unicode
named-empty|lone/include|ZANDOR_PLUGIN_DIR=$work/empty|yes|no ZandorSetup.dll in ZANDOR_PLUGIN_DIR ($work/empty)
ansi|dist/include|-|no|the plug-in is Unicode only: put 'Unicode true' before the !include
named|lone/include|ZANDOR_PLUGIN_DIR=$work/dist/x86-unicode|yes|built
beside|dist/include|-|yes|built
CASES
((status == 0)) && echo "include lookup: every case as expected"
exit $status
