# ZANDOR_LICENSE_HOST: the host (and port) of the licence page http://<host>/License/License.html.
# In a project: declares it, refuses bad values and writes the header the plug-in reads.
# As a script (cmake -DZANDOR_LICENSE_HOST=... -P LicenseSettings.cmake): only the check.

function(zandor_check_license_host host)
    set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
    string(LENGTH "${host}" host_length)
    if(host STREQUAL "")
        message(FATAL_ERROR "Bad licence setting:\n  ZANDOR_LICENSE_HOST must name a host, such as localhost or licence.example.com (got an empty text).\n")
    elseif(host MATCHES "://" OR host MATCHES "[/?#@]")
        message(FATAL_ERROR "Bad licence setting:\n  ZANDOR_LICENSE_HOST is a host name with an optional :port, without scheme, path, query or user (got \"${host}\"); the plug-in builds http://<host>/License/License.html.\n")
    elseif(host_length GREATER 253)
        message(FATAL_ERROR "Bad licence setting:\n  ZANDOR_LICENSE_HOST may have at most 253 characters (got ${host_length}).\n")
    elseif(NOT host MATCHES "^${label}(\\.${label})*(:[0-9]+)?$")
        message(FATAL_ERROR "Bad licence setting:\n  ZANDOR_LICENSE_HOST may hold only letters, digits, hyphens and dots, with an optional :port (got \"${host}\").\n")
    endif()
    if(host MATCHES ":([0-9]+)$")
        set(port "${CMAKE_MATCH_1}")
        string(LENGTH "${port}" port_length)
        if(port_length GREATER 5 OR port LESS 1 OR port GREATER 65535)
            message(FATAL_ERROR "Bad licence setting:\n  ZANDOR_LICENSE_HOST's port must be between 1 and 65535 (got ${port}).\n")
        endif()
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    zandor_check_license_host("${ZANDOR_LICENSE_HOST}")
    message(STATUS "licence setting accepted")
    return()
endif()

set(ZANDOR_LICENSE_HOST "localhost" CACHE STRING
    "Host, with an optional :port, of the licence page http://<host>/License/License.html")
zandor_check_license_host("${ZANDOR_LICENSE_HOST}")
# The page's path is the product's (license_path of ZANDOR_PROFILE).
set(ZANDOR_LICENSE_URL_LITERAL "http://${ZANDOR_LICENSE_HOST}${ZANDOR_PROFILE_LICENSE_PATH}")
set(ZANDOR_INSTALL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated/install CACHE INTERNAL
    "Where the install settings header is written")
configure_file(${CMAKE_CURRENT_LIST_DIR}/InstallBuildSettings.h.in
               ${ZANDOR_INSTALL_GENERATED_DIR}/install/InstallBuildSettings.h @ONLY)
if(ZANDOR_TARGET)
    target_include_directories(zandor_area_install PRIVATE ${ZANDOR_INSTALL_GENERATED_DIR})
endif()
