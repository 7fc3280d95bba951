// Internal: the name rule shared by the profile text functions and the file calls.
#pragma once

#include <string_view>

namespace host {

// A section and key that can be written: not empty, on one line, no "]" in the section and no
// "=" in the key (either would read back as something else).
bool validProfileNames(std::string_view section, std::string_view key);

}  // namespace host
