// splitPath and the helpers built on it: folderOf, nameAndExt and the extension helpers.
#include <string>

#include "foundation/syst.h"

namespace kv {

namespace {

// Field widths of the wizard's build.
constexpr size_t kWizardNameLimit = 63;
constexpr size_t kWizardExtLimit = 31;

bool isLetter(char c) {
  return upperAscii(c) >= 'A' && upperAscii(c) <= 'Z';
}

// Steps 3 to 5: drive, folder, name and extension of the prepared text.
void splitParts(const std::string& s, PathParts& parts) {
  const size_t last = s.find_last_of(".\\:");
  if (last == std::string::npos) {
    parts.name = s;
    return;
  }
  if (s == "." || s == "..") {
    parts.folder = s + "\\";
    return;
  }
  size_t nameEnd = s.size();  // one past the name's last byte
  if (s[last] == '.') {
    parts.ext = s.substr(last);
    nameEnd = last;
  }
  const size_t separator = s.find_last_of("\\/:", nameEnd == 0 ? 0 : nameEnd - 1);
  if (separator == std::string::npos || separator >= nameEnd) {
    parts.name = s.substr(0, nameEnd);
    return;
  }
  parts.name = s.substr(separator + 1, nameEnd - separator - 1);
  const size_t colon = s.rfind(':', separator);
  const size_t folderStart = colon == std::string::npos ? 0 : colon + 1;
  std::string folder = s.substr(folderStart, separator + 1 - folderStart);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  parts.folder = folder;
  if (colon != std::string::npos) parts.drive = s.substr(0, colon + 1);
}

}  // namespace

PathParts splitPath(const FileErrorState& state, std::string_view text, Flavour flavour) {
  PathParts parts;
  const std::string s = (state.upperCaseNames ? trimUpper(text) : trimSpaces(text)).str();
  parts.valid = !s.empty() && !(s[0] == '/' && (s.size() < 2 || s[1] != '/'));
  splitParts(s, parts);
  if (flavour == Flavour::Wizard) {
    parts.name.resize(kWizardNameLimit);
    parts.ext.resize(kWizardExtLimit);
  }
  parts.hasWildcard = wildcardPos(s) > 0;
  parts.namesFile = !parts.name.empty();
  if (parts.drive.size() == 2) {
    // Upper- or lower-case: the extractor keeps names in the case they were typed.
    if (!isLetter(parts.drive[0])) parts.valid = false;
  } else if (parts.drive.size() > 2 && parts.drive[0] != '/') {
    // A device such as LPT1: names a file only when nothing follows it.
    if (s.size() > parts.drive.size()) parts.valid = false;
    parts.namesFile = parts.name.empty();
  }
  if (parts.name.empty() && !parts.ext.empty()) parts.valid = false;
  if (parts.hasWildcard || !parts.valid) parts.namesFile = false;
  return parts;
}

ShortString folderOf(const FileErrorState& state, std::string_view path) {
  const PathParts parts = splitPath(state, path, Flavour::Extractor);
  ShortString result(parts.drive);
  result += parts.folder;
  return result;
}

ShortString nameAndExt(const FileErrorState& state, std::string_view path) {
  const PathParts parts = splitPath(state, path, Flavour::Wizard);
  ShortString result(parts.name);
  result += parts.ext;
  return result;
}

int extensionPos(std::string_view name, Flavour flavour) {
  const std::string_view stops = flavour == Flavour::Wizard ? ".\\/" : ".\\";
  const size_t last = name.find_last_of(stops);
  if (last == std::string_view::npos || name[last] != '.') return 0;
  return static_cast<int>(last) + 1;
}

ShortString extensionOf(std::string_view name) {
  const int pos = extensionPos(name, Flavour::Wizard);
  return pos == 0 ? ShortString() : ShortString(name.substr(pos - 1));
}

ShortString extensionUpper(std::string_view name) {
  const int pos = extensionPos(name, Flavour::Wizard);
  return pos == 0 ? ShortString() : ShortString(upperAscii(name.substr(pos)));
}

}  // namespace kv
