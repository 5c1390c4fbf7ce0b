# System DLLs the plug-in links as delay imports: loaded at first use, from the system folder
# only (frame/SystemLibrary.cpp), never found beside the installer. These are the imports that
# are not known DLLs of every Windows, or that pull one in. Nothing delay-loaded may be called
# from DllMain.
include_guard(GLOBAL)

set(ZANDOR_DELAY_DLLS shell32 shlwapi netapi32 crypt32 bcrypt msimg32)

# zandor_delay_libs(OUT item...): the items with each delay-loaded system library replaced by
# its delay import library.
function(zandor_delay_libs out)
    set(result)
    foreach(item IN LISTS ARGN)
        string(TOLOWER "${item}" name)
        if(ZANDOR_TARGET AND name IN_LIST ZANDOR_DELAY_DLLS)
            # Only the plug-in DLLs: programs that link the plug-in's objects (tests, benches)
            # get the plain import library; an executable linked with the renamed delay
            # tables resolves its entries wrongly (seen with msimg32 in a benchmark).
            list(APPEND result
                 "$<IF:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>,zandor_delay_${name},${item}>")
        else()
            list(APPEND result ${item})
        endif()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

if(NOT ZANDOR_TARGET)
    return()
endif()

find_program(ZANDOR_NM NAMES i686-w64-mingw32-nm REQUIRED)
find_program(ZANDOR_DLLTOOL NAMES i686-w64-mingw32-dlltool REQUIRED)
find_program(ZANDOR_OBJCOPY NAMES i686-w64-mingw32-objcopy REQUIRED)
find_program(ZANDOR_AR NAMES i686-w64-mingw32-ar REQUIRED)
set(delay_dir ${CMAKE_BINARY_DIR}/delay-imports)
foreach(name IN LISTS ZANDOR_DELAY_DLLS)
    find_file(import_lib_${name} lib${name}.a PATHS ${CMAKE_FIND_ROOT_PATH}/lib NO_DEFAULT_PATH REQUIRED)
    set(lib ${delay_dir}/lib${name}_delay.a)
    if(NOT EXISTS ${lib} OR ${import_lib_${name}} IS_NEWER_THAN ${lib})
        set(work ${delay_dir}/${name})
        file(REMOVE_RECURSE ${work})
        file(MAKE_DIRECTORY ${work})
        # Every function of the import library, with its stdcall size, as a .def.
        execute_process(COMMAND ${ZANDOR_NM} ${import_lib_${name}} OUTPUT_VARIABLE symbols
                        COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCHALL "I __imp__[A-Za-z0-9_@?$]+" entries "${symbols}")
        list(TRANSFORM entries REPLACE "^I __imp__" "")
        list(REMOVE_DUPLICATES entries)
        list(JOIN entries "\n" lines)
        file(WRITE ${work}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${lines}\n")
        execute_process(COMMAND ${ZANDOR_DLLTOOL} -k -d ${name}.def -D ${name}.dll -y ${name}_delay.a
                        WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
        # dlltool puts the delay tables in .idata sections, which ld lays out as the import
        # table proper: the entries end up zero and the first call jumps to address 0. As
        # ordinary data they keep their values. Each DLL's head, entries and tail get names of
        # their own, which ld sorts into that DLL's contiguous, terminated arrays.
        execute_process(COMMAND ${ZANDOR_AR} x ${name}_delay.a WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
        file(GLOB members ${work}/*.o)
        foreach(member IN LISTS members)
            if(member MATCHES "_h\\.o$")
                set(part a)
            elseif(member MATCHES "_t\\.o$")
                set(part c)
            else()
                set(part b)
            endif()
            set(tag zd${name})
            execute_process(COMMAND ${ZANDOR_OBJCOPY}
                                    --rename-section .idata$5=.data$${tag}5${part}
                                    --rename-section .idata$4=.rdata$${tag}4${part}
                                    --rename-section .idata$6=.rdata$${tag}6${part}
                                    --rename-section .idata$7=.rdata$${tag}7${part}
                                    --rename-section .idata$2=.rdata$${tag}2${part} ${member}
                            COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
        execute_process(COMMAND ${ZANDOR_AR} rcs ${lib} ${members} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    add_library(zandor_delay_${name} STATIC IMPORTED GLOBAL)
    set_target_properties(zandor_delay_${name} PROPERTIES IMPORTED_LOCATION ${lib})
endforeach()
