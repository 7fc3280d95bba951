// The wildcard rule of the file system's directory search, as Windows applies it to a
// FindFirst pattern: "*" any run of characters, "?" one character (or none before a "." or the
// end of the name), "*.*" every name (a final ".x" part may be absent), "*." names without an
// extension; letters compared ignoring ASCII case.
#pragma once

#include <string_view>

namespace host {

bool matchesSearchPattern(std::string_view pattern, std::string_view name);

}  // namespace host
