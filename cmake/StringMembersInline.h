// Forced into every C++ file of the Windows build (see CMakeLists.txt). libstdc++ declares its
// basic_string instantiations extern, so each member the code uses resolves to the library's
// prebuilt instantiation object, and the linker takes that object whole: all of std::wstring's
// members and their unwind entries (about 35 KB). With the declarations off, only the members
// used are compiled here, one section each. The library's own switch for this is -1 (as its
// assertion mode sets it), which changes nothing but basic_string.
#pragma once
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
