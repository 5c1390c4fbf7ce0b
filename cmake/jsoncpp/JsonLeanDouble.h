// Included by cmake/JsonCppLean.cmake in place of <iostream> in JsonCpp's reader: a number
// token read the way `std::istringstream >> double` reads it in the "C" locale, without a stream.
#ifndef ZANDOR_JSON_LEAN_DOUBLE_H
#define ZANDOR_JSON_LEAN_DOUBLE_H

#include <cmath>
#include <cstdlib>
#include <string>

namespace zandor_json_lean {

// The whole token must be a number; an overflow fails as num_get fails it, an underflow does not.
inline bool DecodeDouble(const std::string& token, double& value) {
    const char* begin = token.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || std::isinf(v)) return false;
    value = v;
    return true;
}

}  // namespace zandor_json_lean

#endif
