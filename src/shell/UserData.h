// The product's user-data file and the user id kept in it.
#pragma once

#include <string>
#include <string_view>

namespace zandor {

// Environment references expanded; the text itself when there are none or expansion fails.
std::u16string ExpandEnvPath(std::u16string_view text);

// Full path of the host's executable; empty when it does not fit its 1024-unit field.
std::u16string HostExecutablePath();

// Writes "UserId" into the user-data file when the key is absent; never changes it.
void SaveUserIdOnce(std::u16string_view userId);

}  // namespace zandor
