#!/usr/bin/env bash
# The step timer's arithmetic on $EPOCHREALTIME values as a point and a comma locale write them.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/common.sh"
status=0
while read -r start end want; do
    got=$(tenths_between "$start" "$end")
    [[ $got == "$want" ]] || { echo "FAILED: $start to $end gave $got tenths, not $want"; status=1; }
done <<'CASES'
1798163588.700000 1798163588.901007 2
1798163588,700000 1798163588,901007 2
1798163588,950000 1798163590,050000 11
1798163588,000000 1798163588,099999 0
1798163599.999999 1798163600.000000 0
1798163500,012345 1798163623,412345 1234
CASES
((status == 0)) && echo "step timer: every case as expected"
exit $status
