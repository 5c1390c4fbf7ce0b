#!/usr/bin/env bash
# Builds ShellInstaller.nsi against the built plug-in as viewer_setup_1025.exe, runs it
# silently under Wine and checks from Linux what the shell exports pushed and left behind.
# usage: run-shell-installer.sh SCRIPT.nsi PLUGIN_DIR WORK_DIR
set -euo pipefail
script=$1 plugin_dir=$2 work=$3
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="${ZANDOR_WINEPREFIX:-$root/build/wine}"
rm -rf "$work" && mkdir -p "$work"
exe="$work/viewer_setup_1025.exe"

makensis -V2 -DPLUGIN_DIR="$plugin_dir" -DOUTFILE="$exe" "$script" >"$work/makensis.log" 2>&1 || {
    cat "$work/makensis.log"
    exit 1
}

# The user id is written only when absent: start from none.
rm -f "$prefix"/drive_c/users/*/AppData/Roaming/RozidUri/userdata/userdata.ini

WINEDEBUG=warn+seh timeout 120 "$root/scripts/wine-run.sh" "$exe" /S >"$work/run.log" 2>&1 || {
    echo "installer failed ($?)"
    tail -20 "$work/run.log"
    exit 1
}

[[ -f $work/shell-result.txt ]] || { echo "no result file"; ls "$work"; exit 1; }
declare -A got
while IFS='=' read -r key value; do
    got[$key]=$value
done < <(iconv -f UTF-16LE -t UTF-8 "$work/shell-result.txt" | tr -d '\r')

status=0
fail() {
    echo "FAILED: $*"
    status=1
}
# A C:\ path of the installer as the Linux path in the prefix.
linux_path() {
    local p=${1#[Cc]:}
    printf '%s/drive_c%s' "$prefix" "${p//\\//}"
}
expect() {  # KEY VALUE
    [[ ${got[$1]-} == "$2" ]] || fail "$1 pushed '${got[$1]-<nothing>}', expected '$2'"
}

expect below sentinel
expect IsAdminEx returned
expect GetParentFolder 'C:\Program Files'

roaming=${got[GetUserTempPath]%\\RozidUri}
[[ $roaming != "${got[GetUserTempPath]}" ]] || fail "GetUserTempPath does not end in \\RozidUri: ${got[GetUserTempPath]}"
[[ -d $(linux_path "$roaming") ]] || fail "no roaming folder $(linux_path "$roaming")"
[[ ${got[GetProgramDataDir]} == *'\Roziduri' ]] || fail "GetProgramDataDir: ${got[GetProgramDataDir]}"
[[ -d $(linux_path "${got[GetProgramDataDir]%\\Roziduri}") ]] || fail "no folder below ${got[GetProgramDataDir]}"
for key in GetSytemDir GetSytemX86Dir; do
    [[ -f $(linux_path "${got[$key]}")/kernel32.dll ]] || fail "$key ${got[$key]} holds no kernel32.dll"
done

[[ $(cat "$work/copy.txt" 2>/dev/null) == copied ]] || fail "CopyFileTo did not copy"
[[ ! -e $work/core.dll && $(cat "$work/core1.tmp" 2>/dev/null) == "in use" ]] ||
    fail "RenameFile did not move core.dll to core1.tmp: $(ls "$work")"
grep -qF 'rename temp file:' "$work/run.log" || fail "no debugger line 'rename temp file:'"

ini=$(linux_path "$roaming")/RozidUri/userdata/userdata.ini
if [[ -f $ini ]]; then
    text=$(if [[ $(head -c2 "$ini" | od -An -tx1 | tr -d ' ') == fffe ]]; then
        iconv -f UTF-16LE -t UTF-8 "$ini"
    else cat "$ini"; fi | tr -d '\r')
    grep -qx '\[OrvaneUserData\]' <<<"$text" && grep -qx 'UserId=1025' <<<"$text" ||
        fail "userdata.ini holds: $text"
else
    fail "no $ini"
fi

((status == 0)) && echo "shell installer test passed"
exit $status
