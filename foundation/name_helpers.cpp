// Small text helpers on names: trimming, wildcard position, joining a folder and a name.
#include "foundation/syst.h"

namespace kv {

ShortString trimSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return ShortString();
  const size_t last = text.find_last_not_of(' ');
  return ShortString(text.substr(first, last - first + 1));
}

ShortString trimUpper(std::string_view text) {
  return ShortString(upperAscii(trimSpaces(text)));
}

int wildcardPos(std::string_view text) {
  const size_t wildcard = text.find_first_of("?*");
  // A "\\" pair from position 2 on marks where a stored folder path goes, which is as good as a
  // wildcard for deciding that a text stands for several names.
  const size_t pair = text.size() > 1 ? text.find("\\\\", 1) : std::string_view::npos;
  if (pair != std::string_view::npos && (wildcard == std::string_view::npos || pair < wildcard)) {
    return static_cast<int>(pair) + 1;
  }
  return wildcard == std::string_view::npos ? 0 : static_cast<int>(wildcard) + 1;
}

bool namesSeveral(std::string_view text) {
  return wildcardPos(text) > 0 || (!text.empty() && text.back() == '\\');
}

ShortString joinFolderName(std::string_view folder, std::string_view name) {
  const bool nameStandsAlone = (!name.empty() && (name[0] == '\\' || name[0] == '/')) ||
                               name.find(':') != std::string_view::npos || folder.empty();
  if (nameStandsAlone) return ShortString(name);
  ShortString joined(folder);
  if (folder.back() != '\\') joined += '\\';
  joined += name;
  return joined;
}

}  // namespace kv
