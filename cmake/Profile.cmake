# ZANDOR_PROFILE: the product profile folder, with profile.json (checked by
# tools/profile/product_profile.py).
# Writes frame/ProductProfile.h for every area, ZandorProfile.nsh for install scripts, sets
# ZANDOR_PRODUCT_NAME and ZANDOR_COMPANY_NAME for the texts, and lays a profile's own skin
# files over the skin folder.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ZANDOR_DEFAULT_PROFILE ${CMAKE_SOURCE_DIR}/profiles/zandor)
set(ZANDOR_PROFILE ${ZANDOR_DEFAULT_PROFILE} CACHE PATH
    "Product profile folder: profile.json with the product's names (profiles/zandor)")
get_filename_component(profile_dir "${ZANDOR_PROFILE}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
get_filename_component(default_dir "${ZANDOR_DEFAULT_PROFILE}" ABSOLUTE)
if(profile_dir STREQUAL default_dir)
    set(ZANDOR_PROFILE_IS_DEFAULT ON)
else()
    set(ZANDOR_PROFILE_IS_DEFAULT OFF)
endif()

set(ZANDOR_PROFILE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated/profile)
set(ZANDOR_PROFILE_NSH ${ZANDOR_PROFILE_GENERATED_DIR}/ZandorProfile.nsh)
set(profile_cmake ${ZANDOR_PROFILE_GENERATED_DIR}/profile.cmake)
set(profile_tool ${CMAKE_SOURCE_DIR}/tools/profile/product_profile.py)
execute_process(
    COMMAND ${Python3_EXECUTABLE} ${profile_tool} ${profile_dir} --cmake ${profile_cmake}
            --header ${ZANDOR_PROFILE_GENERATED_DIR}/frame/ProductProfile.h --nsh ${ZANDOR_PROFILE_NSH}
    RESULT_VARIABLE profile_status
    ERROR_VARIABLE profile_problems
    ERROR_STRIP_TRAILING_WHITESPACE)
if(NOT profile_status EQUAL 0)
    # Indented lines are printed as they are, one problem a line.
    string(REPLACE "\n" "\n " profile_problems " ${profile_problems}")
    message(FATAL_ERROR "${profile_problems}")
endif()
include(${profile_cmake})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${profile_dir}/profile.json ${profile_tool})
target_include_directories(zandor_core PUBLIC ${ZANDOR_PROFILE_GENERATED_DIR})

# The language tables fill these in; the profile decides them.
set(ZANDOR_PRODUCT_NAME "${ZANDOR_PROFILE_PRODUCT_NAME}" CACHE STRING "Product name (from ZANDOR_PROFILE)" FORCE)
set(ZANDOR_COMPANY_NAME "${ZANDOR_PROFILE_COMPANY_NAME}" CACHE STRING "Company name (from ZANDOR_PROFILE)" FORCE)

# A profile's skin files replace those of the same name in the default skin, in a folder of
# the build. ZANDOR_SKIN_DIR given by hand wins; the one this file set follows the profile.
set(composed_skin ${CMAKE_BINARY_DIR}/generated/profile-skin)
set(default_skin ${CMAKE_SOURCE_DIR}/src/skin)
if(DEFINED ZANDOR_SKIN_DIR AND NOT ZANDOR_SKIN_DIR STREQUAL composed_skin AND
   NOT ZANDOR_SKIN_DIR STREQUAL default_skin)
    if(ZANDOR_PROFILE_SKIN)
        message(STATUS "ZANDOR_SKIN_DIR is set, so the skin of ${profile_dir} is not used")
    endif()
elseif(ZANDOR_PROFILE_SKIN)
    # Language folders (en-US/...) are laid over entry by entry like the top level.
    file(GLOB_RECURSE base_files LIST_DIRECTORIES false RELATIVE ${default_skin} ${default_skin}/*)
    file(GLOB_RECURSE own_files LIST_DIRECTORIES false RELATIVE ${ZANDOR_PROFILE_SKIN}
         ${ZANDOR_PROFILE_SKIN}/*)
    # The language tables beside the default skin are not skin files.
    list(FILTER base_files EXCLUDE REGEX "^lang/")
    # Denser drawings of an image the profile replaces are the old image's: left out unless
    # the profile brings its own, so the toolkit scales the profile's drawing instead.
    foreach(name IN LISTS own_files)
        string(REGEX REPLACE "\\.png$" "" stem "${name}")
        if(NOT stem STREQUAL name)
            list(FILTER base_files EXCLUDE REGEX "^${stem}@[0-9.]+x\\.png$")
        endif()
    endforeach()
    set(composed "")
    foreach(name IN LISTS base_files own_files)
        if(name IN_LIST own_files)
            set(file ${ZANDOR_PROFILE_SKIN}/${name})
        else()
            set(file ${default_skin}/${name})
        endif()
        # Copies keep their time stamps while unchanged, so the skin is not packed again.
        configure_file(${file} ${composed_skin}/${name} COPYONLY)
        list(APPEND composed ${name})
    endforeach()
    file(GLOB_RECURSE stale LIST_DIRECTORIES false RELATIVE ${composed_skin} ${composed_skin}/*)
    foreach(name IN LISTS stale)
        if(NOT name IN_LIST composed)
            file(REMOVE ${composed_skin}/${name})
        endif()
    endforeach()
    set(ZANDOR_SKIN_DIR ${composed_skin} CACHE PATH "Skin folder to embed" FORCE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZANDOR_PROFILE_SKIN})
elseif(ZANDOR_SKIN_DIR STREQUAL composed_skin)
    # The previous profile's skin: the default skin folder takes over again.
    unset(ZANDOR_SKIN_DIR CACHE)
endif()
