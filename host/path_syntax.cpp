/*
 * Parses a Windows path into a drive letter and a list of resolved names, and joins such a list
 * back into text. parseWindowsPath cuts the text at the first NUL and rejects an empty or
 * double-separator start. It then takes "X:" or the current drive and puts the callback's current
 * folder in front of a relative path. appendComponents resolves "." and ".." in what remains.
 * validNameToCreate checks one name on its own.
 */
#include "host/path_syntax.h"

#include "host/ascii_text.h"

namespace host {
namespace {

bool isDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Windows drops trailing dots and spaces of a name ("FOO. " is "FOO").
std::string_view dropTrailingDotsAndSpaces(std::string_view s) {
  while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.remove_suffix(1);
  return s;
}

// Appends the components of `rest` to `out`, resolving "." and "..". False on a bad name.
bool appendComponents(std::string_view rest, std::vector<std::string>& out) {
  size_t pos = 0;
  // The "<=" reads the part after the last separator. A trailing separator gives an empty part,
  // which is skipped.
  while (pos <= rest.size()) {
    size_t end = pos;
    while (end < rest.size() && !isPathSeparator(rest[end])) ++end;
    std::string_view comp = rest.substr(pos, end - pos);
    pos = end + 1;
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      // ".." at the root is dropped, so "C:\..\a" resolves to C:\a.
      if (!out.empty()) out.pop_back();
      continue;
    }
    comp = dropTrailingDotsAndSpaces(comp);
    // Trimming happens after the "." and ".." checks, so "..." trims to nothing and is skipped.
    if (comp.empty()) continue;
    if (comp.find(':') != std::string_view::npos) return false;
    out.emplace_back(comp);
  }
  return true;
}

}  // namespace

ParsedPath parseWindowsPath(std::string_view path, char currentDrive,
                            const std::function<std::string(char)>& currentFolderOf) {
  ParsedPath result;
  path = untilNul(path);
  if (path.empty()) {
    result.error = kErrPathNotFound;
    return result;
  }
  // A path starting with two separators is refused before any drive is read.
  if (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1])) {
    result.error = kErrBadNetPath;
    return result;
  }
  result.drive = currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    if (!isDriveLetter(path[0])) {
      result.error = kErrInvalidName;
      return result;
    }
    result.drive = foldAscii(path[0]);
    path.remove_prefix(2);
  }
  if (path.empty() || !isPathSeparator(path[0])) {
    std::string current = currentFolderOf(result.drive);
    // The current folder is read as "X:\..."; substr(3) skips the drive and root, and a bare root
    // adds nothing.
    if (current.size() > 3)
      appendComponents(std::string_view(current).substr(3), result.components);
  }
  if (!appendComponents(path, result.components)) {
    // On a bad name the list is emptied, but the drive is kept.
    result.components.clear();
    result.error = kErrInvalidName;
  }
  return result;
}

std::string joinWindowsPath(char drive, const std::vector<std::string>& components) {
  // Always starts with "X:\", so an empty list gives the root.
  std::string out{drive, ':', '\\'};
  for (size_t i = 0; i < components.size(); ++i) {
    if (i) out += '\\';
    out += components[i];
  }
  return out;
}

bool validNameToCreate(std::string_view component) {
  for (char c : component) {
    // Control characters below 0x20 are refused, as well as the listed punctuation.
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (std::string_view("*?<>|\"").find(c) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace host
