#!/usr/bin/env bash
# msimg32 is left out on purpose: gdi32 has the one entry the plug-in needed from it.
# The shipped DLL's tables: exactly the exports of the .def (the decorated SetRTL among them,
# no plain one), and imports from system DLLs only, since the host extracts nothing else.
# usage: check-dll.sh DLL DEF_FILE
set -euo pipefail
dll=$1 def=$2
dump="$(i686-w64-mingw32-objdump -p "$dll")"

exports="$(awk '/^\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && /^\t\[ *[0-9]+\] / {sub(/^\t\[ *[0-9]+\] /, ""); print} on && /^$/ {on=0}' <<<"$dump" | sort)"
wanted="$(sed -nE 's/^ +"?([^"= ]+)"?(=.*)?$/\1/p' "$def" | sort)"
if [[ "$exports" != "$wanted" ]]; then
    echo "export table differs from $def:"
    diff <(echo "$wanted") <(echo "$exports") || true
    exit 1
fi
for name in Init OnSetup OnSetupPost OnUninstall OnRepair OnInstallRecSoft GetSrcSoftID \
    GetCallbackMsg GetCallbackWnd OutPutMyString PushInt PopInt PushString PopString \
    '?SetRTL@@YAXPAUHWND__@@HPA_WPAPAUstack_t@@PAUextra_parameters@@@Z'; do
    grep -qxF -- "$name" <<<"$exports" || { echo "missing export $name"; exit 1; }
done
if grep -qxE 'SetRTL|SetRTLImpl' <<<"$exports"; then
    echo "SetRTL must be exported only under its decorated name"
    exit 1
fi

system_dlls='^(kernel32|user32|gdi32|shell32|shlwapi|ole32|oleaut32|advapi32|comctl32|comdlg32|msvcrt|ws2_32|crypt32|bcrypt|netapi32|iphlpapi|secur32|version|uxtheme|imm32|winmm)\.dll$'
status=0
while read -r name; do
    if ! grep -qiE "$system_dlls" <<<"$name"; then
        echo "imports a DLL that is not part of Windows: $name"
        status=1
    fi
done < <(sed -nE 's/^\s*DLL Name: (.*)$/\1/p' <<<"$dump")
# Loaded from the system folder on first use (src/net/LateImports.cpp), never with the DLL.
while read -r name; do
    if grep -qiE '^(ws2_32|crypt32|bcrypt|netapi32)\.dll$' <<<"$name"; then
        echo "imports $name, which loads on first use: a function of it has no slot in LateImports.cpp"
        status=1
    fi
done < <(sed -nE 's/^\s*DLL Name: (.*)$/\1/p' <<<"$dump")
[[ $status == 0 ]] && echo "$(wc -l <<<"$exports") exports, imports: $(sed -nE 's/^\s*DLL Name: (.*)$/\1/p' <<<"$dump" | tr '\n' ' ')"
exit $status
