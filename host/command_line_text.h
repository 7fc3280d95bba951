// Internal: joining arguments into one command-line text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Arguments joined with spaces. An argument holding a space or a tab, or nothing, is quoted:
// with double quotes, or with apostrophes when it holds a double quote (the programs' own
// splitting accepts either quote and has no escape for a lone quote inside).
std::string joinCommandLine(const std::vector<std::string>& arguments);

}  // namespace host
