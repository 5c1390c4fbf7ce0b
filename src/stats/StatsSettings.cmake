# The statistics settings: ZANDOR_STATS_URL, ZANDOR_STATS_KEY, ZANDOR_STATS_TIMEOUT_S, and
# ZANDOR_ALLOW_PLAIN_HTTP (plain http to hosts other than this machine, off by default).
# In a project: declares them, refuses bad values and writes the header the plug-in reads.
# As a script (cmake -DZANDOR_STATS_KEY=... -P StatsSettings.cmake): only the check.

# Request URLs must fit 1023 characters with room for the enciphered statistics text.
set(ZANDOR_STATS_URL_MAX 256)
set(ZANDOR_STATS_TIMEOUT_MAX 600)

# Loopback as the plug-in's transport rule reads it (src/net/TransportPolicy.cpp).
function(zandor_is_loopback_host host out)
    string(TOLOWER "${host}" host)
    set(octet "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])")
    if(host STREQUAL "localhost" OR host STREQUAL "[::1]" OR
       host MATCHES "^127\\.${octet}\\.${octet}\\.${octet}$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(zandor_check_stats_settings url key timeout allow_plain_http)
    set(problems "")
    if(NOT url MATCHES "^https?://[^/?#]+")
        string(APPEND problems "  ZANDOR_STATS_URL must be an http:// or https:// URL naming a host (got \"${url}\").\n")
    elseif(url MATCHES "/$")
        string(APPEND problems "  ZANDOR_STATS_URL must not end with a slash: the plug-in appends \"/pic/stat.php\" (got \"${url}\").\n")
    elseif(url MATCHES "[?#]")
        string(APPEND problems "  ZANDOR_STATS_URL must not hold a query or a fragment (\"?\" or \"#\"): the plug-in appends its own query (got \"${url}\").\n")
    elseif(NOT url MATCHES "^[!-~]+$" OR url MATCHES "[\"\\\\<>^`{|}]")
        string(APPEND problems "  ZANDOR_STATS_URL may hold only printable ASCII characters allowed in a URL, no blanks (got \"${url}\").\n")
    else()
        string(LENGTH "${url}" url_length)
        if(url_length GREATER ZANDOR_STATS_URL_MAX)
            string(APPEND problems "  ZANDOR_STATS_URL may have at most ${ZANDOR_STATS_URL_MAX} characters, since request URLs are limited to 1023 (got ${url_length}).\n")
        endif()
        if(url MATCHES "^http://([^/?#]*)")
            set(host "${CMAKE_MATCH_1}")
            string(REGEX REPLACE "^.*@" "" host "${host}")
            string(REGEX REPLACE ":[0-9]*$" "" host "${host}")
            zandor_is_loopback_host("${host}" loopback)
            if(NOT loopback AND NOT allow_plain_http)
                string(APPEND problems "  ZANDOR_STATS_URL is plain http to another machine (\"${host}\"): the statistics carry the MAC address and the disk id under a key anyone holding the DLL can read. Use https, or set ZANDOR_ALLOW_PLAIN_HTTP=ON to send them in the clear.\n")
            endif()
        endif()
    endif()

    # The key is never echoed: the message tells only what is wrong with it.
    string(LENGTH "${key}" key_length)
    if(NOT key_length EQUAL 16)
        string(APPEND problems "  ZANDOR_STATS_KEY must be exactly 16 printable ASCII characters, the key the statistics server holds (got ${key_length} bytes).\n")
    elseif(NOT key MATCHES "^[ -~]+$")
        string(APPEND problems "  ZANDOR_STATS_KEY must be exactly 16 printable ASCII characters (it holds a byte outside 0x20 to 0x7E).\n")
    endif()

    if(NOT timeout MATCHES "^[0-9]+$")
        string(APPEND problems "  ZANDOR_STATS_TIMEOUT_S must be a whole number of seconds (got \"${timeout}\").\n")
    elseif(timeout LESS 1 OR timeout GREATER ZANDOR_STATS_TIMEOUT_MAX)
        string(APPEND problems "  ZANDOR_STATS_TIMEOUT_S must be between 1 and ${ZANDOR_STATS_TIMEOUT_MAX} seconds (got ${timeout}).\n")
    endif()

    if(problems)
        message(FATAL_ERROR "Bad statistics setting:\n${problems}")
    endif()
endfunction()

# Writes <dir>/stats/StatsBuildSettings.h for the given values (already checked).
function(zandor_write_stats_settings dir url key timeout)
    string(HEX "${key}" key_hex)
    string(REGEX REPLACE "(..)" "0x\\1, " key_bytes "${key_hex}")
    string(REGEX REPLACE ", $" "" key_bytes "${key_bytes}")
    set(ZANDOR_STATS_URL_LITERAL "${url}")
    set(ZANDOR_STATS_KEY_BYTES "${key_bytes}")
    math(EXPR ZANDOR_STATS_TIMEOUT_VALUE "${timeout}")  # "0100" must not reach C++ as octal
    configure_file(${ZANDOR_STATS_SETTINGS_TEMPLATE} ${dir}/stats/StatsBuildSettings.h @ONLY)
endfunction()

set(ZANDOR_STATS_SETTINGS_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/StatsBuildSettings.h.in)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DEFINED ZANDOR_ALLOW_PLAIN_HTTP)
        set(ZANDOR_ALLOW_PLAIN_HTTP OFF)
    endif()
    zandor_check_stats_settings("${ZANDOR_STATS_URL}" "${ZANDOR_STATS_KEY}" "${ZANDOR_STATS_TIMEOUT_S}"
                                "${ZANDOR_ALLOW_PLAIN_HTTP}")
    message(STATUS "statistics settings accepted")
    return()
endif()

set(ZANDOR_STATS_URL "http://127.0.0.1:8765" CACHE STRING
    "Base URL of the statistics server, without a trailing slash")
set(ZANDOR_STATS_KEY "zandor-stats-key" CACHE STRING
    "Shared cipher key of the statistics server: exactly 16 printable ASCII characters")
set(ZANDOR_STATS_TIMEOUT_S 100 CACHE STRING
    "Limit of one statistics request in seconds (connecting takes at most 10 of them)")
# ZANDOR_ALLOW_PLAIN_HTTP is declared with the transport rule (src/net).
zandor_check_stats_settings("${ZANDOR_STATS_URL}" "${ZANDOR_STATS_KEY}" "${ZANDOR_STATS_TIMEOUT_S}"
                            "${ZANDOR_ALLOW_PLAIN_HTTP}")
if(ZANDOR_STATS_KEY STREQUAL "zandor-stats-key")
    message(STATUS "ZANDOR_STATS_KEY is the public default: set your own for a real statistics server")
endif()

set(ZANDOR_STATS_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated/shipped CACHE INTERNAL
    "Where the shipped settings header is written")
zandor_write_stats_settings(${ZANDOR_STATS_GENERATED_DIR} "${ZANDOR_STATS_URL}" "${ZANDOR_STATS_KEY}"
                            "${ZANDOR_STATS_TIMEOUT_S}")
if(ZANDOR_TARGET)
    target_include_directories(zandor_area_stats PRIVATE ${ZANDOR_STATS_GENERATED_DIR})
endif()
