#!/usr/bin/env bash
# The DLL's header asks for ASLR (dynamic base, with its relocations kept) and DEP. A 32-bit
# image has no high-entropy ASLR to ask for.
# usage: check-mitigations.sh DLL
set -euo pipefail
dump="$(i686-w64-mingw32-objdump -p "$1")"
flags=$((16#$(sed -nE 's/^DllCharacteristics\s+([0-9a-fA-F]+)$/\1/p' <<<"$dump")))
status=0
(((flags & 0x40) != 0)) || { echo "no DYNAMIC_BASE"; status=1; }
(((flags & 0x100) != 0)) || { echo "no NX_COMPAT"; status=1; }
grep -qE 'Entry 5 [0-9a-f]+ [0-9a-f]*[1-9a-f][0-9a-f]* Base Relocation Directory' <<<"$dump" ||
    { echo "no relocations: the loader cannot move it"; status=1; }
[[ $status == 0 ]] && printf 'DllCharacteristics 0x%04x: DYNAMIC_BASE NX_COMPAT\n' "$flags"
exit $status
