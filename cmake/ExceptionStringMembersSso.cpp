// The C++11 string members that libstdc++'s message holder of logic_error and runtime_error
// needs, compiled here for the same reason as in ExceptionStringMembers.cpp: otherwise the
// linker takes the library's whole prebuilt instance of std::string for these two.
#include <string>

template void std::string::_M_assign(const std::string&);
template char* std::string::_M_create(size_type&, size_type);
