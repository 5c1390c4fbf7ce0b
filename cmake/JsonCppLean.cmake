# JsonCpp's sources, compiled without iostreams. Its reader reads numbers through an
# istringstream, its checks format messages through an ostringstream, two files include
# <iostream>, and the stream reader and writer functions refer to stream classes: any one of
# them links std::locale with all its facets (about 800 KB of the DLL). On this target the
# linker cannot drop an unused function (its unwind entry keeps it), so the copies made here
# leave the stream functions and the writers out (the plug-in uses none) and read numbers
# without a stream.
# Each edit must match as often as expected, so a new JsonCpp version fails the configure step
# instead of silently keeping its streams.
include_guard(GLOBAL)
set(_zandor_jsoncpp_lean_dir ${CMAKE_CURRENT_LIST_DIR}/jsoncpp)

function(_zandor_jsoncpp_edit text_var file old new count)
    # Literal texts; the count comes from how much shorter the text gets without them.
    string(REPLACE "${old}" "" without "${${text_var}}")
    string(LENGTH "${${text_var}}" full_length)
    string(LENGTH "${without}" short_length)
    string(LENGTH "${old}" old_length)
    math(EXPR n "(${full_length} - ${short_length}) / ${old_length}")
    if(NOT n EQUAL count)
        message(FATAL_ERROR "JsonCpp ${file}: expected ${count} of '${old}', found ${n}; "
                            "review cmake/JsonCppLean.cmake for this version")
    endif()
    string(REPLACE "${old}" "${new}" result "${${text_var}}")
    set(${text_var} "${result}" PARENT_SCOPE)
endfunction()

# Removes the text from the one `from` up to (not including) the one `to` after it.
function(_zandor_jsoncpp_cut text_var file from to)
    string(FIND "${${text_var}}" "${from}" begin)
    string(FIND "${${text_var}}" "${from}" last REVERSE)
    if(begin EQUAL -1 OR NOT begin EQUAL last)
        message(FATAL_ERROR "JsonCpp ${file}: expected one '${from}'; "
                            "review cmake/JsonCppLean.cmake for this version")
    endif()
    string(SUBSTRING "${${text_var}}" ${begin} -1 tail)
    string(FIND "${tail}" "${to}" length)
    if(length EQUAL -1)
        message(FATAL_ERROR "JsonCpp ${file}: no '${to}' after '${from}'")
    endif()
    string(SUBSTRING "${${text_var}}" 0 ${begin} head)
    string(SUBSTRING "${tail}" ${length} -1 rest)
    set(${text_var} "${head}${rest}" PARENT_SCOPE)
endfunction()

# zandor_add_lean_jsoncpp(TARGET SOURCE_TREE): a static library TARGET of the tree's lib_json.
function(zandor_add_lean_jsoncpp target tree)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-src)
    set(sources)
    foreach(name json_reader json_value json_writer)
        set(file ${tree}/src/lib_json/${name}.cpp)
        file(READ ${file} text)
        if(name STREQUAL json_reader)
            _zandor_jsoncpp_edit(text ${name} "#include <iostream>\n" "#include \"JsonLeanDouble.h\"\n" 1)
            _zandor_jsoncpp_edit(text ${name} "IStringStream is(buffer);\n  if (!(is >> value))"
                                 "if (!zandor_json_lean::DecodeDouble(buffer, value))" 2)
            _zandor_jsoncpp_cut(text ${name} "bool Reader::parse(std::istream& is,"
                                "bool Reader::parse(const char* beginDoc,")
            _zandor_jsoncpp_cut(text ${name} "bool parseFromStream(" "} // namespace Json")
        elseif(name STREQUAL json_value)
            _zandor_jsoncpp_edit(text ${name} "#include <iostream>\n" "" 1)
            _zandor_jsoncpp_cut(text ${name} "String Value::toStyledString() const {"
                                "Value::const_iterator Value::begin() const {")
        else()
            # Keeps valueToString and valueToQuotedString, which Value uses; drops every writer.
            _zandor_jsoncpp_cut(text ${name} "// Class Writer\n" "} // namespace Json")
        endif()
        # Through a copy, so an unchanged source does not rebuild.
        file(WRITE ${out}/${name}.cpp.new "${text}")
        configure_file(${out}/${name}.cpp.new ${out}/${name}.cpp COPYONLY)
        list(APPEND sources ${out}/${name}.cpp)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endforeach()
    add_library(${target} STATIC ${sources})
    # Ours first: json/assertions.h and JsonLeanDouble.h; then the tree's private headers.
    target_include_directories(${target} BEFORE PRIVATE ${_zandor_jsoncpp_lean_dir}
                               ${tree}/src/lib_json)
    target_include_directories(${target} SYSTEM PUBLIC ${tree}/include)
    # Third-party code: its warnings are not ours to fix.
    target_compile_options(${target} PRIVATE -w)
endfunction()
