// Stands in for JsonCpp's own json/assertions.h when the library is built by
// cmake/JsonCppLean.cmake: the same checks and messages, but a message goes to the exception as
// it is, not through an ostringstream (which would bring std::locale and every facet along).
// Every message in the library is a single text, never a `<<` chain.
#ifndef JSON_ASSERTIONS_H_INCLUDED
#define JSON_ASSERTIONS_H_INCLUDED

#include <cstdlib>

#include <json/config.h>

#if !JSON_USE_EXCEPTION
#error "the lean JsonCpp build reports failed checks as exceptions"
#endif

#define JSON_ASSERT(condition)                          \
    do {                                                \
        if (!(condition)) {                             \
            Json::throwLogicError("assert json failed"); \
        }                                               \
    } while (0)

#define JSON_FAIL_MESSAGE(message)        \
    do {                                  \
        Json::throwLogicError(message);   \
        abort();                          \
    } while (0)

#define JSON_ASSERT_MESSAGE(condition, message) \
    do {                                        \
        if (!(condition)) {                     \
            JSON_FAIL_MESSAGE(message);         \
        }                                       \
    } while (0)

#endif  // JSON_ASSERTIONS_H_INCLUDED
