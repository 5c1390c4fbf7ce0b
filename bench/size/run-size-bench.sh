#!/usr/bin/env bash
# Prints the stripped size of the plug-in DLL and its largest contributors from the link map.
# usage: bench/size/run-size-bench.sh [BUILD_DIR] [TOP]
#   BUILD_DIR: a release build of the DLL (default build/dist, which `./build.sh dist` makes);
#   TOP: how many archives and members to list (default 15).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build/dist}" && pwd)"
top="${2:-15}"
dll="$build/bin/ZandorSetup.dll"
map="$build/bin/ZandorSetup.map"
if [[ ! -f $dll || ! -f $map ]]; then
    echo "size bench: $dll or its link map is missing; run ./build.sh dist first" >&2
    exit 1
fi

# Stripped here too, so a build that keeps its symbols is measured the same way.
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
i686-w64-mingw32-strip -o "$tmp" "$dll"
bytes="$(stat -c %s "$tmp")"
echo "size bench: $dll"
echo "stripped size: $bytes bytes ($((bytes / 1024)) KiB); file as built: $(stat -c %s "$dll") bytes"
python3 "$root/bench/size/map_top.py" "$map" "$top"
