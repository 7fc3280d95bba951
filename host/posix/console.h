// Internal: writing ANSI text to a standard stream with the console's conversion.
#pragma once

#include <string_view>

namespace host::posix {

void writeText(int fd, std::string_view ansiText);

}  // namespace host::posix
