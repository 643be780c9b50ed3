#!/usr/bin/env bash
# e2e_check reads text where the game prints it, rows 1 to 30 and columns
# 1 to 80, and refuses a place off that grid instead of reading outside
# the screenshot.
set -uo pipefail
check=$3
[[ -x $check ]] || { echo "FAIL: no e2e_check at '$check'"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
head -c $((640 * 480 * 3)) /dev/zero >"$tmp/black.rgb"

status=0
# row col len, then the output wanted; "refused" for exit status 2.
while read -r row col len want; do
    out=$("$check" text "$tmp/black.rgb" "$row" "$col" "$len" 2>/dev/null)
    rc=$?
    if [[ $want == refused ]]; then
        ((rc == 2)) || { echo "FAIL: text $row $col $len gave status $rc, output '$out'"; status=1; }
    elif ((rc != 0)) || [[ $out != "${want//_/ }" ]]; then
        echo "FAIL: text $row $col $len gave status $rc, '$out', not '${want//_/ }'"
        status=1
    fi
done <<'CASES'
1 1 3 ___
30 78 3 ___
0 1 3 refused
31 1 3 refused
1 0 3 refused
1 79 3 refused
-1 5 1 refused
CASES
((status == 0)) && echo "e2e_check text: all cases passed"
exit $status
