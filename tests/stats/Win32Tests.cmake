# Win32 side of the statistics reporter under Wine: HTTP client, machine identity, uploads
# against the reference server and hostile peers, a real installer, and the settings check.
if(NOT ZANDOR_TARGET)
    return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The plug-in as shipped, except for the settings: a short request limit, so the hostile
# table can check "returns within twice the limit", and the server URL taken from the test.
set(STATS_TEST_TIMEOUT_S 3)
file(READ ${CMAKE_BINARY_DIR}/ZandorSetup.def stats_def)
string(REPLACE "LIBRARY ZandorSetup.dll" "LIBRARY ZandorSetupStatsTest.dll" stats_def "${stats_def}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/ZandorSetupStatsTest.def.new "${stats_def}")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/ZandorSetupStatsTest.def.new
               ${CMAKE_CURRENT_BINARY_DIR}/ZandorSetupStatsTest.def COPYONLY)
set(stats_objects)
foreach(area IN LISTS ZANDOR_AREAS)
    list(APPEND stats_objects $<FILTER:$<TARGET_OBJECTS:zandor_area_${area}>,EXCLUDE,/StatsSettings\\.cpp\\.obj$>)
endforeach()
add_library(ZandorSetupStatsTest SHARED ${stats_objects}
    StatsTestSettings.cpp ${CMAKE_CURRENT_BINARY_DIR}/ZandorSetupStatsTest.def)
set_target_properties(ZandorSetupStatsTest PROPERTIES PREFIX "")
target_include_directories(ZandorSetupStatsTest PRIVATE ${CMAKE_SOURCE_DIR}/src ${ZANDOR_STATS_GENERATED_DIR})
target_compile_definitions(ZandorSetupStatsTest PRIVATE STATS_TEST_TIMEOUT_S=${STATS_TEST_TIMEOUT_S})
target_link_libraries(ZandorSetupStatsTest PRIVATE zandor_core zandor_plugin_libraries)

# Servers for the whole run, on free loopback ports written to files the tests read.
set(STATS_FIXTURE_DIR ${CMAKE_CURRENT_BINARY_DIR}/servers)
set(stats_fixture ${CMAKE_CURRENT_SOURCE_DIR}/server-fixture.sh)
set(stats_python_env PYTHONDONTWRITEBYTECODE=1 ZANDOR_STATS_KEY=${ZANDOR_STATS_KEY})
add_test(NAME stats.servers.reference.start
         COMMAND ${stats_fixture} start ${STATS_FIXTURE_DIR} reference ${Python3_EXECUTABLE}
                 ${CMAKE_SOURCE_DIR}/tools/statserver/statserver.py --port 0
                 --db ${STATS_FIXTURE_DIR}/reference.sqlite3 --quiet)
add_test(NAME stats.servers.hostile.start
         COMMAND ${stats_fixture} start ${STATS_FIXTURE_DIR} hostile ${Python3_EXECUTABLE}
                 ${CMAKE_CURRENT_SOURCE_DIR}/hostile_server.py)
# TLS peers with a table of certificates (tls_server.py); certificates are made at start.
add_test(NAME stats.servers.tls.start
         COMMAND ${stats_fixture} start ${STATS_FIXTURE_DIR} tls ${Python3_EXECUTABLE}
                 ${CMAKE_CURRENT_SOURCE_DIR}/tls_server.py --dir ${STATS_FIXTURE_DIR})
add_test(NAME stats.servers.tls.stop COMMAND ${stats_fixture} stop ${STATS_FIXTURE_DIR} tls)
set_tests_properties(stats.servers.tls.start PROPERTIES FIXTURES_SETUP stats_servers
                     ENVIRONMENT PYTHONDONTWRITEBYTECODE=1 TIMEOUT 60)
set_tests_properties(stats.servers.tls.stop PROPERTIES FIXTURES_CLEANUP stats_servers TIMEOUT 60)
add_test(NAME stats.servers.reference.stop COMMAND ${stats_fixture} stop ${STATS_FIXTURE_DIR} reference)
add_test(NAME stats.servers.hostile.stop COMMAND ${stats_fixture} stop ${STATS_FIXTURE_DIR} hostile)
set_tests_properties(stats.servers.reference.start stats.servers.hostile.start PROPERTIES
                     FIXTURES_SETUP stats_servers ENVIRONMENT "${stats_python_env}" TIMEOUT 60)
set_tests_properties(stats.servers.reference.stop stats.servers.hostile.stop PROPERTIES
                     FIXTURES_CLEANUP stats_servers TIMEOUT 60)

# stats_wine_test(NAME n SOURCES ... [PLUGIN] [LOCK resource]): GoogleTest under Wine with the
# servers running; PLUGIN links the plug-in's objects for white-box tests.
function(stats_wine_test)
    cmake_parse_arguments(T "PLUGIN" "NAME;LOCK" "SOURCES" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES} StatsServers.cpp UploadSupport.cpp RegistryScope.cpp)
    target_link_libraries(${T_NAME} PRIVATE zandor_core zandor_fakehost GTest::gtest_main zandor::curl)
    target_compile_definitions(${T_NAME} PRIVATE STATS_FIXTURE_DIR="${STATS_FIXTURE_DIR}"
                               STATS_TEST_TIMEOUT_S=${STATS_TEST_TIMEOUT_S})
    add_dependencies(${T_NAME} ZandorSetup ZandorSetupStatsTest)
    if(T_PLUGIN)
        target_link_libraries(${T_NAME} PRIVATE zandor_plugin)
    endif()
    set(properties FIXTURES_REQUIRED stats_servers TIMEOUT 120)
    if(T_LOCK)
        list(APPEND properties RESOURCE_LOCK ${T_LOCK})
    endif()
    gtest_discover_tests(${T_NAME} TEST_PREFIX "stats." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ${properties})
endfunction()

stats_wine_test(NAME stats_client_test PLUGIN
                SOURCES TCurlTest.cpp AnsiTextTest.cpp UnloadTest.cpp)
# Both touch the product's and the system's registry keys in the shared Wine prefix.
stats_wine_test(NAME stats_registry_test PLUGIN LOCK stats_registry
                SOURCES MachineIdentityTest.cpp UninstallUploadTest.cpp)
stats_wine_test(NAME stats_upload_test SOURCES UploadTest.cpp HostileServerTest.cpp)
# Its tests share the TLS peers, whose records each takes.
stats_wine_test(NAME stats_transfer_guard_test LOCK tls_peers SOURCES TransferGuardTest.cpp)

# The reference server's own tests, its Blowfish against published vectors and OpenSSL.
add_test(NAME stats.statserver.python
         COMMAND ${Python3_EXECUTABLE} -m unittest discover -s ${CMAKE_SOURCE_DIR}/tools/statserver
                 -p "test_*.py")
set_tests_properties(stats.statserver.python PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1
                     TIMEOUT 120)

# A bad setting must stop the configuration with a message that names it.
add_test(NAME stats.settings.check
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/settings-check.sh ${CMAKE_COMMAND}
                 ${CMAKE_SOURCE_DIR}/src/stats/StatsSettings.cmake)

# A real installer: the host loads the plug-in, uploads, and unloads it at exit.
add_test(NAME stats.installer.upload
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-upload-installer.sh
                 ${CMAKE_CURRENT_SOURCE_DIR}/StatsUpload.nsi $<TARGET_FILE_DIR:ZandorSetupStatsTest>
                 ${CMAKE_BINARY_DIR}/installer-tests/stats ${STATS_FIXTURE_DIR})
set_tests_properties(stats.installer.upload PROPERTIES FIXTURES_REQUIRED stats_servers TIMEOUT 180
                     ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

# The benchmark needs the test build of the plug-in; bench/stats/run-upload-bench.sh runs it.
add_subdirectory(${CMAKE_SOURCE_DIR}/bench/stats ${CMAKE_BINARY_DIR}/bench/stats)
