// The search record: parsing a file spec, finding its files one by one, filtering them.
#include <string>

#include "foundation/file_list.h"
#include "foundation/fileman.h"
#include "foundation/wildcard.h"

namespace kv {

namespace {

// Closes the find handle before anything else. Releasing folderNode drops only this record's
// reference, so entries that still hold the node keep it alive.
void clearSearch(FileSearch& search) {
  search.findHandle.close();
  search.excludedAttributes = 0;
  search.folderNode.release();
  search.folder.clear();
  search.spec.clear();
  search.patternList.clear();
  search.creationTime = search.lastAccessTime = search.lastWriteTime = 0;
  search.sizeHigh = search.sizeLow = 0;
  search.attributes = 0;
  search.shortName.clear();
  search.name.clear();
}

void takeFound(FileSearch& search, const host::FindData& data) {
  search.attributes = static_cast<uint16_t>(data.attributes);
  search.creationTime = data.creationTime;
  search.lastAccessTime = data.lastAccessTime;
  search.lastWriteTime = data.lastWriteTime;
  search.sizeHigh = static_cast<uint32_t>(data.size >> 32);
  search.sizeLow = static_cast<uint32_t>(data.size);
  search.name = data.name;
  // For example, a size of 0x100000005 gives sizeHigh 1 and sizeLow 5. Without a system short
  // name, the long name fills shortName.
  search.shortName = data.shortName.empty() ? std::string_view(data.name) : data.shortName;
}

// Takes found entries until one is accepted or the search has no more.
bool acceptNext(FileErrorState& state, FileSearch& search, host::FindData& data,
                host::WinError error) {
  // An error of 0 means `data` holds an entry. Rejected entries advance the search, and the ending
  // error, such as no-more-files, goes to lastFileError. The handle stays open until findClose.
  while (error == 0) {
    takeFound(search, data);
    if (acceptFound(search)) return true;
    error = search.findHandle.next(data);
  }
  state.lastFileError = static_cast<int32_t>(error);
  return false;
}

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}
bool isLetter(char c) {
  return upperAscii(c) >= 'A' && upperAscii(c) <= 'Z';
}

// The searched folder as an absolute path, from the current folders of the drives.
std::string normalFolder(FileErrorState& state, const std::string& folder) {
  // Folder forms handled, in order: empty, UNC path, "X:\…", rooted without a drive, "X:relative",
  // and plain relative. For example, with current folder "D:\work\", the folder "sub\" becomes
  // "D:\work\sub\".
  if (folder.empty()) return currentFolder(state, ' ').str();
  if (folder.size() > 2 && (folder.starts_with("\\\\") || folder.starts_with("//"))) return folder;
  const bool hasDrive = folder.size() >= 2 && isLetter(folder[0]) && folder[1] == ':';
  if (hasDrive && folder.size() >= 3 && isSeparator(folder[2])) return folder;
  if (!hasDrive && isSeparator(folder[0])) {
    const ShortString current = currentFolder(state, ' ');
    // A rooted folder such as "\tmp" takes the current drive's letter. The drive becomes 'C' when
    // the current folder has no drive letter, including an empty result after a failure.
    const char drive = current.size() >= 2 && current[1] == ':' ? current[0] : 'C';
    return std::string(1, drive) + ":" + folder;
  }
  if (hasDrive) return currentFolder(state, folder[0]).str() + folder.substr(2);
  return currentFolder(state, ' ').str() + folder;
}

}  // namespace

void initSearch(FileErrorState& state, FileSearch& search, std::string_view folder,
                std::string_view spec) {
  clearSearch(search);
  search.excludedAttributes = kDefaultExcludedAttributes;
  search.folder = folder;
  search.spec = spec;
  parseSpec(state, search, false);
}

bool findFile(FileErrorState& state, FileSearch& search, std::string_view folder,
              std::string_view name) {
  // Unlike initSearch, findFile excludes no attributes and skips parseSpec, so the name is
  // searched exactly as given.
  clearSearch(search);
  search.folder = folder;
  search.spec = name;
  const bool found = findFirst(state, search);
  findClose(search);
  return found;
}

void parseSpec(FileErrorState& state, FileSearch& search, bool quoted) {
  std::string spec = search.spec.str();
  if (!quoted) {
    spec = trimSpaces(spec).str();
    if (spec.size() >= 2 && spec.front() == '"' && spec.back() == '"') {
      spec = spec.substr(1, spec.size() - 2);
    }
  }
  // For example, "C:\a\*.txt" splits into folder "C:\a\" and spec "*.txt". An unquoted spec
  // starting with "^" keeps its folder part.
  const size_t split = spec.find_last_of("\\/:");
  const bool keepWhole = !quoted && spec.starts_with("^");
  if (split != std::string::npos && !keepWhole) {
    search.folder = spec.substr(0, split + 1);
    spec.erase(0, split + 1);
  }
  // A pattern list leaves the system matching "*.*", and acceptFound then filters the names.
  // Quoted specs skip trimming, quote removal and ";" splitting.
  if (!quoted && spec.find(';') != std::string::npos) {
    search.patternList = trimUpper(spec);
    spec.clear();
  }
  if (spec.empty()) spec = "*.*";
  search.spec = spec;
  search.folder = normalFolder(state, search.folder.str());
}

bool findFirst(FileErrorState& state, FileSearch& search) {
  std::string name = search.folder.str();
  if (!name.empty() && name.back() != '\\') name += '\\';
  name += search.spec.view();
  // An empty spec, or a path ending in "\", searches everything in the folder.
  if (name.empty() || name.back() == '\\') name += "*.*";
  // Closing any earlier handle first lets one record be searched again without keeping its
  // previous search open.
  search.findHandle.close();
  host::FindData data;
  const host::WinError error = search.findHandle.first(name, data);
  if (error != 0) {
    state.lastFileError = static_cast<int32_t>(error);
    return false;
  }
  state.lastFileError = 0;
  return acceptNext(state, search, data, 0);
}

bool findNext(FileErrorState& state, FileSearch& search) {
  state.lastFileError = 0;
  // Calling findNext on a record with no open handle ends at once with no-more-files.
  if (!search.findHandle.isOpen()) {
    state.lastFileError = static_cast<int32_t>(host::kErrNoMoreFiles);
    return false;
  }
  host::FindData data;
  return acceptNext(state, search, data, search.findHandle.next(data));
}

void findClose(FileSearch& search) {
  search.findHandle.close();
}

bool acceptFound(const FileSearch& search) {
  // Attribute exclusion is checked first, then "." and "..", then the patterns. Empty segments
  // such as the middle one in "*.C;;*.H" are skipped, and the name is upper-cased to match the
  // upper-case list.
  if ((search.attributes & search.excludedAttributes) != 0) return false;
  if (search.name == "." || search.name == "..") return false;
  if (search.patternList.empty()) return true;  // the system matched `spec` already
  const std::string name = upperAscii(search.name);
  std::string_view patterns = search.patternList;
  while (!patterns.empty()) {
    const size_t end = patterns.find(';');
    const std::string_view pattern = patterns.substr(0, end);
    if (!pattern.empty() && matchFileName(pattern, name, Flavour::Wizard)) return true;
    if (end == std::string_view::npos) break;
    patterns.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace kv
