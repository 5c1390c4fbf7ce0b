#!/usr/bin/env bash
# Each bad statistics setting stops the configuration with a message naming it; good ones pass.
# usage: settings-check.sh CMAKE StatsSettings.cmake
set -uo pipefail
cmake=$1 module=$2
good_url=http://127.0.0.1:8765 good_key=zandor-stats-key good_timeout=100
status=0

check() {  # URL KEY TIMEOUT EXPECTED ("ok" or a piece of the message)
    local out rc
    out="$("$cmake" "-DZANDOR_STATS_URL=$1" "-DZANDOR_STATS_KEY=$2" "-DZANDOR_STATS_TIMEOUT_S=$3" -P "$module" 2>&1)"
    rc=$?
    if [[ $4 == ok ]]; then
        [[ $rc == 0 ]] && return 0
        echo "FAIL: refused url='$1' timeout='$3':"
        echo "$out"
    else
        [[ $rc != 0 && $out == *"$4"* ]] && return 0
        echo "FAIL: url='$1' timeout='$3' (status $rc), wanted a message with: $4"
        echo "$out"
    fi
    status=1
}

check "$good_url" "$good_key" "$good_timeout" ok
check "https://stats.example.com:8443/zandor" "0123456789abcdef" 1 ok
check "https://h" ' !"#$%&()*+,-.;<' 600 ok
check "ftp://stats.example.com" "$good_key" "$good_timeout" "ZANDOR_STATS_URL must be an http:// or https:// URL"
check "stats.example.com" "$good_key" "$good_timeout" "ZANDOR_STATS_URL must be an http:// or https:// URL"
check "http://stats.example.com/" "$good_key" "$good_timeout" "ZANDOR_STATS_URL must not end with a slash"
check "http://h/stat?x=1" "$good_key" "$good_timeout" "ZANDOR_STATS_URL must not hold a query"
check "http://h/a b" "$good_key" "$good_timeout" "ZANDOR_STATS_URL may hold only printable ASCII"
check "http://h/a\"b" "$good_key" "$good_timeout" "ZANDOR_STATS_URL may hold only printable ASCII"
check "http://h/$(printf 'p%.0s' $(seq 1 250))" "$good_key" "$good_timeout" "ZANDOR_STATS_URL may have at most 256"
check "$good_url" "short" "$good_timeout" "ZANDOR_STATS_KEY must be exactly 16 printable ASCII characters"
check "$good_url" "seventeen-chars-k" "$good_timeout" "ZANDOR_STATS_KEY must be exactly 16"
check "$good_url" "fifteen-chars-é" "$good_timeout" "ZANDOR_STATS_KEY must be exactly 16"
check "$good_url" "$(printf 'tab\there-16-ch')" "$good_timeout" "ZANDOR_STATS_KEY must be exactly 16"
check "$good_url" "$good_key" 0 "ZANDOR_STATS_TIMEOUT_S must be between 1 and 600"
check "$good_url" "$good_key" 601 "ZANDOR_STATS_TIMEOUT_S must be between 1 and 600"
check "$good_url" "$good_key" "10s" "ZANDOR_STATS_TIMEOUT_S must be a whole number"
check "$good_url" "$good_key" "-5" "ZANDOR_STATS_TIMEOUT_S must be a whole number"

# Plain http off this machine only with ZANDOR_ALLOW_PLAIN_HTTP=ON.
plain() {  # URL ALLOW EXPECTED ("ok" or "refused")
    local out rc
    out="$("$cmake" "-DZANDOR_STATS_URL=$1" "-DZANDOR_STATS_KEY=$good_key" "-DZANDOR_STATS_TIMEOUT_S=1" \
        "-DZANDOR_ALLOW_PLAIN_HTTP=$2" -P "$module" 2>&1)"
    rc=$?
    if [[ $3 == ok && $rc == 0 ]]; then return 0; fi
    if [[ $3 == refused && $rc != 0 && $out == *"plain http to another machine"*"ZANDOR_ALLOW_PLAIN_HTTP=ON"* ]]; then
        return 0
    fi
    echo "FAIL: url='$1' ZANDOR_ALLOW_PLAIN_HTTP=$2 (status $rc), wanted $3:"
    echo "$out"
    status=1
}
plain "http://127.0.0.1:8765" OFF ok
plain "http://127.10.0.254/zandor" OFF ok
plain "http://localhost:8765" OFF ok
plain "http://LOCALHOST" OFF ok
plain "http://[::1]:8765" OFF ok
plain "https://stats.example.com" OFF ok
plain "http://stats.example.com" OFF refused
plain "http://h" OFF refused
plain "http://10.0.0.5:8765" OFF refused
plain "http://127.0.0.1@stats.example.com" OFF refused
plain "http://localhost.example.com" OFF refused
plain "http://127.0.0.256" OFF refused
plain "http://0x7f000001" OFF refused
plain "http://stats.example.com" ON ok
plain "http://10.0.0.5:8765" ON ok

# A refused key is never repeated in the message.
out="$("$cmake" "-DZANDOR_STATS_URL=$good_url" "-DZANDOR_STATS_KEY=not-16-secret" \
    "-DZANDOR_STATS_TIMEOUT_S=1" -P "$module" 2>&1)"
if [[ $out == *not-16-secret* ]]; then
    echo "FAIL: the message repeats the key"
    status=1
fi
[[ $status == 0 ]] && echo "settings check passed"
exit $status
