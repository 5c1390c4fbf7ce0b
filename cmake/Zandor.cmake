# Registration helpers, so that each area lists its own files.

# Portable sources: built into zandor_core for both the native and the Windows build.
function(zandor_portable_sources)
    target_sources(zandor_core PRIVATE ${ARGN})
endfunction()

# The plug-in's Win32 objects of the area whose CMakeLists.txt calls (its folder's name).
function(zandor_area_target out)
    get_filename_component(area "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(${out} zandor_area_${area} PARENT_SCOPE)
endfunction()

# Win32 sources of the calling area; ignored by the native build.
function(zandor_win32_sources)
    if(ZANDOR_TARGET)
        zandor_area_target(area)
        target_sources(${area} PRIVATE ${ARGN})
    endif()
endfunction()

# Libraries the calling area links (system import libraries or static targets).
function(zandor_win32_libraries)
    if(ZANDOR_TARGET)
        zandor_area_target(area)
        target_link_libraries(${area} PUBLIC ${ARGN})
        target_link_libraries(zandor_plugin_libraries INTERFACE ${ARGN})
    endif()
endfunction()

# zandor_test(NAME n SOURCES a.cpp ... [NATIVE] [TARGET] [PLUGIN] [LIBRARIES l ...] [LOCK r ...])
#   NATIVE: a GoogleTest program of the native build, linked with zandor_core (sanitized).
#   TARGET: a Windows GoogleTest program run under Wine, linked with zandor_core and the fake
#           host, which loads the built ZandorSetup.dll beside it.
#   PLUGIN: (with TARGET) white-box: the plug-in's objects are linked into the test itself.
#   LOCK: shared things the tests touch; ctest never runs two tests holding the same one at
#         once. "zandor_machine": prefix-wide state (links, user data, the viewer broadcast);
#         "zandor_display": windows on the shared display (real input, screen reading).
function(zandor_test)
    cmake_parse_arguments(T "NATIVE;TARGET;PLUGIN" "NAME" "SOURCES;LIBRARIES;LOCK" ${ARGN})
    if((T_NATIVE AND NOT ZANDOR_TARGET) OR (T_TARGET AND ZANDOR_TARGET))
        add_executable(${T_NAME} ${T_SOURCES})
        target_link_libraries(${T_NAME} PRIVATE zandor_core GTest::gtest_main ${T_LIBRARIES})
        if(ZANDOR_TARGET)
            target_link_libraries(${T_NAME} PRIVATE zandor_fakehost)
            add_dependencies(${T_NAME} ZandorSetup)
            if(T_PLUGIN)
                target_link_libraries(${T_NAME} PRIVATE zandor_plugin)
            endif()
        endif()
        gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                             PROPERTIES TIMEOUT 120)
        if(T_LOCK)
            # The test list exists only when ctest runs, and a list value does not survive
            # discovery's PROPERTIES, so the locks are set from an include file ctest reads after.
            set(locks ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_locks.cmake)
            file(WRITE ${locks} "if(DEFINED ${T_NAME}_TESTS)\n"
                                "    set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES RESOURCE_LOCK \"${T_LOCK}\")\n"
                                "endif()\n")
            set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${locks})
        endif()
    endif()
endfunction()
