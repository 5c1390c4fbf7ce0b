# Registration helpers, so that each area lists its own files.

# Portable sources: built into zandor_core for both the native and the Windows build.
function(zandor_portable_sources)
    target_sources(zandor_core PRIVATE ${ARGN})
endfunction()

# Win32 sources of the plug-in; ignored by the native build.
function(zandor_win32_sources)
    if(ZANDOR_TARGET)
        target_sources(zandor_plugin PRIVATE ${ARGN})
    endif()
endfunction()

# Libraries the plug-in links (system import libraries or static targets).
function(zandor_win32_libraries)
    if(ZANDOR_TARGET)
        target_link_libraries(zandor_plugin PUBLIC ${ARGN})
    endif()
endfunction()

# zandor_test(NAME n SOURCES a.cpp ... [NATIVE] [TARGET] [PLUGIN] [LIBRARIES l ...] [LOCK r])
#   NATIVE: a GoogleTest program of the native build, linked with zandor_core (sanitized).
#   TARGET: a Windows GoogleTest program run under Wine, linked with zandor_core and the fake
#           host, which loads the built ZandorSetup.dll beside it.
#   PLUGIN: (with TARGET) white-box: the plug-in's objects are linked into the test itself.
#   LOCK: a machine-wide thing the tests touch; ctest never runs two tests holding the same
#         one at once. One name per test: discovered tests cannot carry a list of locks, so
#         everything shared by the prefix (links, user data, the viewer broadcast) is
#         "zandor_machine".
function(zandor_test)
    cmake_parse_arguments(T "NATIVE;TARGET;PLUGIN" "NAME;LOCK" "SOURCES;LIBRARIES" ${ARGN})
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
        set(properties TIMEOUT 120)
        if(T_LOCK)
            list(APPEND properties RESOURCE_LOCK ${T_LOCK})
        endif()
        gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                             PROPERTIES ${properties})
    endif()
endfunction()
