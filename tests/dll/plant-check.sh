#!/usr/bin/env bash
# A DLL planted beside the host under a name that the plug-in loads at run time is never
# loaded. (Imports are resolved by the system loader; installers made by makensis restrict its
# search to the system folder themselves.) Wine prefers its own copies of system DLLs; the planted names are set to
# "native first" so that Wine searches as Windows does for a DLL that is not a known DLL.
# usage: plant-check.sh PLUGIN_DLL PLANTHOST_EXE PLANTED_DLL WORK_DIR
set -euo pipefail
dll=$1 host=$2 planted=$3 work=$4
run="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine-run.sh"

# libcurl's run-time loads: secur32 and what it pulls in. Not shcore (Wine's own shlwapi
# imports it; ours is loaded only where Wine never goes) and not netapi32 and iphlpapi: Wine's
# own secur32 loads its security packages by the plain search; one of them imports netapi32,
# which imports iphlpapi.
names="$(printf '%s\n' secur32 security sspicli)"
rm -rf "$work"
mkdir -p "$work"
cp "$dll" "$work/ZandorSetup.dll"
cp "$host" "$work/planthost.exe"
for name in $names; do cp "$planted" "$work/$name.dll"; done
overrides="mscoree,mshtml=;winemenubuilder.exe=d;$(tr '\n' ',' <<<"$names" | sed 's/,$//')=n,b"

status=0
WINEDLLOVERRIDES="$overrides" "$run" "$work/planthost.exe" plugin 2>"$work/stderr.txt" | tr -d '\r' >"$work/modules.txt" || status=$?
loaded="$(cd "$work" && ls -- *.loaded 2>/dev/null || true)"
if [[ $status != 0 || -n $loaded ]]; then
    echo "planted DLLs were loaded (exit $status): ${loaded:-none left a marker}"
    grep -iF "$(cd "$work" && pwd -P | sed 's|/|\\\\|g')" "$work/modules.txt" || cat "$work/modules.txt"
    exit 1
fi
# The exports did reach libcurl's run-time loads, from the system folder.
for name in secur32; do
    grep -qiE "system32\\\\$name\.dll$" "$work/modules.txt" || {
        echo "$name.dll was not loaded from the system folder:"
        cat "$work/modules.txt"
        exit 1
    }
done
# The same plant, loaded the careless way, leaves its marker: the check above can fail.
WINEDLLOVERRIDES="$overrides" "$run" "$work/planthost.exe" control secur32.dll >/dev/null 2>&1 || true
if [[ ! -e "$work/secur32.dll.loaded" ]]; then
    echo "control: a plain LoadLibrary of the planted secur32.dll left no marker"
    exit 1
fi
echo "planted, none loaded: $(tr '\n' ' ' <<<"$names")"
