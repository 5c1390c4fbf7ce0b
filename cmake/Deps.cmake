# Third-party libraries as zandor::curl, zandor::jsoncpp and zandor::pugixml.
# Windows (cross) builds take them from the cache filled by scripts/deps.sh;
# native builds use the system's -dev packages. Include it from the top-level
# CMakeLists after project(), so every directory sees the targets.
include_guard(GLOBAL)

if(NOT "$ENV{ZANDOR_DEPS_DIR}" STREQUAL "")
  set(_zandor_deps_default "$ENV{ZANDOR_DEPS_DIR}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_zandor_deps_default "$ENV{XDG_CACHE_HOME}/zandorsetup/deps")
else()
  set(_zandor_deps_default "$ENV{HOME}/.cache/zandorsetup/deps")
endif()
set(ZANDOR_DEPS_DIR "${_zandor_deps_default}" CACHE PATH
    "Libraries built by scripts/deps.sh for the Windows target")

if(WIN32)
  # The versioned folders the links point at: another build is another path, so its files
  # are compiled and linked again even when they are older than what the last build made.
  file(REAL_PATH "${ZANDOR_DEPS_DIR}/curl" _zandor_curl)
  file(REAL_PATH "${ZANDOR_DEPS_DIR}/jsoncpp/src" _zandor_jsoncpp)
  file(REAL_PATH "${ZANDOR_DEPS_DIR}/pugixml/src" _zandor_pugixml)
  foreach(_f
      "${ZANDOR_DEPS_DIR}/curl/.done" "${_zandor_curl}/lib/libcurl.a"
      "${_zandor_curl}/include/curl/curl.h" "${_zandor_curl}/lib/pkgconfig/libcurl.pc"
      "${ZANDOR_DEPS_DIR}/jsoncpp/.done" "${_zandor_jsoncpp}/include/json/json.h"
      "${ZANDOR_DEPS_DIR}/pugixml/.done" "${_zandor_pugixml}/src/pugixml.cpp")
    if(NOT EXISTS "${_f}")
      message(FATAL_ERROR
        "Dependency file missing: ${_f}\n"
        "Run ./build.sh setup to build the dependencies into ZANDOR_DEPS_DIR "
        "(now ${ZANDOR_DEPS_DIR}).")
    endif()
  endforeach()
  # The links point at a new version after deps.sh fetched one: reconfigure.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${ZANDOR_DEPS_DIR}/curl/.done" "${ZANDOR_DEPS_DIR}/jsoncpp/.done"
    "${ZANDOR_DEPS_DIR}/pugixml/.done" "${_zandor_curl}/lib/pkgconfig/libcurl.pc")

  # System libraries as curl's configure found them for this build.
  file(STRINGS "${_zandor_curl}/lib/pkgconfig/libcurl.pc" _zandor_pc REGEX "^Libs\\.private:")
  string(REGEX MATCHALL "-l[^ \t]+" _zandor_curl_libs "${_zandor_pc}")
  list(TRANSFORM _zandor_curl_libs REPLACE "^-l" "")
  if(NOT _zandor_curl_libs)
    message(FATAL_ERROR "No Libs.private in ${_zandor_curl}/lib/pkgconfig/libcurl.pc")
  endif()

  add_library(zandor::curl STATIC IMPORTED GLOBAL)
  set_target_properties(zandor::curl PROPERTIES
    IMPORTED_LOCATION "${_zandor_curl}/lib/libcurl.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_zandor_curl}/include"
    INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
    INTERFACE_LINK_LIBRARIES "${_zandor_curl_libs}")

  # Built with the project's flags, without iostreams (cmake/JsonCppLean.cmake).
  include(${CMAKE_CURRENT_LIST_DIR}/JsonCppLean.cmake)
  zandor_add_lean_jsoncpp(zandor_jsoncpp "${_zandor_jsoncpp}")
  add_library(zandor::jsoncpp ALIAS zandor_jsoncpp)

  add_library(zandor_pugixml STATIC "${_zandor_pugixml}/src/pugixml.cpp")
  target_include_directories(zandor_pugixml SYSTEM PUBLIC "${_zandor_pugixml}/src")
  # Third-party code: built with the project's flags, but its warnings are not ours to fix.
  # Its parser throws nothing (allocation failure is a result status) and calls no code of
  # ours, so no exception ever crosses it: without unwind tables the linker can drop the
  # functions the plug-in does not use.
  target_compile_options(zandor_pugixml PRIVATE -w -fno-exceptions -fno-asynchronous-unwind-tables
                         -fno-unwind-tables)
  # Layouts are read by walking the tree from a buffer: XPath would add ~90 KB, and the
  # std::istream/std::string interfaces would link std::locale with all its facets.
  target_compile_definitions(zandor_pugixml PUBLIC PUGIXML_NO_XPATH PUGIXML_NO_STL PUGIXML_NO_EXCEPTIONS)
  add_library(zandor::pugixml ALIAS zandor_pugixml)
else()
  find_package(jsoncpp CONFIG REQUIRED)
  if(TARGET JsonCpp::JsonCpp)
    add_library(zandor::jsoncpp ALIAS JsonCpp::JsonCpp)
  else()
    add_library(zandor::jsoncpp ALIAS jsoncpp_lib)
  endif()

  find_package(pugixml CONFIG REQUIRED)
  if(TARGET pugixml::pugixml)
    add_library(zandor::pugixml ALIAS pugixml::pugixml)
  else()
    add_library(zandor::pugixml ALIAS pugixml)
  endif()

  find_package(CURL QUIET)
  if(TARGET CURL::libcurl)
    add_library(zandor::curl ALIAS CURL::libcurl)
  endif()
endif()
