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
bool isParentComponent(std::string_view component) {
  size_t dots = 0;
  for (char c : component) {
    if (c == '.') {
      ++dots;
    } else if (c != ' ') {
      return false;
    }
  }
  return dots >= 2;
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
  if (trimSpaces(entryName).empty() || escapesFolder(entryName)) {
    offending = entryName;
    return true;
  }
  if (outSpec.find(kFolderMark) != std::string_view::npos) {
    // The stored folder becomes part of a target pattern, where "*" and "?" are wildcards that
    // can turn "..*" into "..".
    const ShortString folder = folderOf(files, fullName);
    if (escapesFolder(folder) || folder.view().find_first_of("*?") != std::string_view::npos) {
      offending = fullName;
      return true;
    }
  }
  return false;
}

}  // namespace kv
