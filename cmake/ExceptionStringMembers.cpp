// libstdc++'s logic_error and runtime_error keep their message in a reference-counted
// (pre-C++11 ABI) string. The object defining their constructors needs seven members of that
// string, and the linker would take them from the library's instantiation object whole: every
// member of that string type with its unwind entries, and through it std::random_device and
// the C++11 string's prebuilt instance (about 60 KB). Those seven compiled here, each in its
// own discardable section, keep both objects out. Should a later library need another member,
// the linker takes the instantiation object again: larger, never wrong.
#include <string>

static_assert(!_GLIBCXX_USE_CXX11_ABI, "built with the reference-counted string ABI");

template void std::string::swap(std::string&);
template std::string& std::string::assign(const std::string&);
template char* std::string::_S_construct(size_type, char, const std::allocator<char>&);
template void std::string::_Rep::_M_destroy(const std::allocator<char>&) throw();
template void std::string::_Rep::_M_dispose(const std::allocator<char>&);
template char* std::string::_Rep::_M_clone(const std::allocator<char>&, size_type);
template std::string::_Rep* std::string::_Rep::_S_create(size_type, size_type,
                                                         const std::allocator<char>&);
