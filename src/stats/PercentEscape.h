// Escaping of the statistics data text for the URL query.
#pragma once

#include <string>
#include <string_view>

namespace zandor {

// ASCII letters and digits are copied, every other byte becomes "%XX" (upper-case hex).
std::string PercentEscape(std::string_view bytes);

}  // namespace zandor
