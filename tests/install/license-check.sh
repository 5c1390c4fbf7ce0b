#!/usr/bin/env bash
# Each bad licence host stops the configuration with a message naming it; good ones pass.
# usage: license-check.sh CMAKE LicenseSettings.cmake
set -uo pipefail
cmake=$1 module=$2
status=0
check() {  # HOST EXPECTED ("ok" or a piece of the message)
    local out rc
    out="$("$cmake" "-DZANDOR_LICENSE_HOST=$1" -P "$module" 2>&1)"
    rc=$?
    if [[ $2 == ok ]]; then
        [[ $rc == 0 ]] && return 0
        echo "FAIL: refused '$1':"; echo "$out"
    else
        [[ $rc != 0 && $out == *"$2"* ]] && return 0
        echo "FAIL: '$1' (status $rc), wanted a message with: $2"; echo "$out"
    fi
    status=1
}
check localhost ok
check licence.example.com ok
check 127.0.0.1:8080 ok
check my-host.example.org:443 ok
check "" "must name a host"
check "http://licence.example.com" "without scheme"
check "licence.example.com/License" "without scheme, path"
check "user@licence.example.com" "without scheme"
check "licence example.com" "only letters, digits"
check "-bad.example.com" "only letters, digits"
check "licence.example.com:99999" "between 1 and 65535"
check "licence.example.com:0" "between 1 and 65535"
check "licence.example.com:" "only letters, digits"
check "$(printf 'a%.0s' $(seq 1 254))" "at most 253"
((status == 0)) && echo "licence setting check passed"
exit $status
