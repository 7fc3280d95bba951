// The name of the file created for an entry, and the check that keeps names from an archive
// inside the folder the output spec names.
#include <string>

#include "extractor/extract.h"
#include "foundation/syst.h"
#include "foundation/wildcard.h"

namespace kv {

namespace {

constexpr std::string_view kFolderMark = "\\\\";

// A component made of dots and spaces with two dots or more: the host drops trailing dots and
// spaces of a component, so "...", ".. " and ". ." all end up as the parent folder or worse.
size_t dotsOnly(std::string_view component) {
  size_t dots = 0;
  for (char c : component) {
    if (c == '.') {
      ++dots;
    } else if (c != ' ') {
      return 0;
    }
  }
  return dots;
}

bool isParentComponent(std::string_view component) {
  return dotsOnly(component) >= 2;
}

// True when some component of the path is made of dots and spaces only. In a stored folder even
// "." is refused: the rest of the output spec is appended to it, and "." followed by "*.*"
// becomes "..".
bool hasDotsComponent(std::string_view path) {
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    if (dotsOnly(path.substr(start, end - start)) >= 1) return true;
    start = end + 1;
  }
  return false;
}

// The system sees a name only up to its first zero byte.
std::string_view upToZero(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace

ShortString targetNameFor(const FileErrorState& files, std::string_view outSpec,
                          std::string_view entryName, std::string_view fullName) {
  const size_t mark = outSpec.find(kFolderMark);
  if (mark == std::string_view::npos) return buildTargetName(entryName, outSpec);
  // The entry's stored folder goes where the two backslashes stand.
  const ShortString joined = joinFolderName(outSpec.substr(0, mark), folderOf(files, fullName));
  const ShortString pattern(joined.str() + std::string(outSpec.substr(mark + kFolderMark.size())));
  return buildTargetName(entryName, pattern);
}

bool escapesFolder(std::string_view path) {
  path = upToZero(path);
  if (path.empty()) return false;
  if (path[0] == '\\' || path[0] == '/') return true;
  if (path.find(':') != std::string_view::npos) return true;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    if (isParentComponent(path.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

bool entryIsUnsafe(const FileErrorState& files, std::string_view outSpec,
                   std::string_view entryName, std::string_view fullName, ShortString& offending) {
  if (trimSpaces(upToZero(entryName)).empty() || escapesFolder(entryName)) {
    offending = entryName;
    return true;
  }
  if (outSpec.find(kFolderMark) != std::string_view::npos) {
    // The stored folder becomes part of a target pattern, where "*" and "?" are wildcards that
    // can turn "..*" into "..".
    // A drive, a zero byte or a dots-only component anywhere in the full name is refused before
    // any splitting: the split cuts a drive part to 31 bytes and could hide them.
    const ShortString folder = folderOf(files, fullName);
    const std::string_view name = fullName;
    if (name.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos ||
        escapesFolder(folder) || hasDotsComponent(folder) ||
        folder.view().find_first_of("*?") != std::string_view::npos) {
      offending = fullName;
      return true;
    }
  }
  return false;
}

}  // namespace kv
