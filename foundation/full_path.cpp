// currentFolder, fullPath (extractor) and canonicalPath (wizard): absolute paths from the
// per-drive current folders.
#include <string>

#include "foundation/fileman.h"
#include "foundation/path_resolve.h"
#include "host/paths.h"

namespace kv {

namespace {

constexpr size_t kMaxFolderRead = 254;

// "C:" + the rest, or a relative path: the drive named in front, else the current one.
struct DriveSplit {
  char drive;
  std::string_view rest;
};

DriveSplit splitDrive(FileErrorState& state, std::string_view s) {
  if (s.size() >= 2 && s[1] == ':') return {upperAscii(s[0]), s.substr(2)};
  return {driveOfFolder(currentFolder(state, ' ')), s};
}

}  // namespace

ShortString currentFolder(FileErrorState& state, char drive) {
  host::WinError error = 0;
  std::string saved;
  bool restore = false;
  if (drive != ' ') {
    restore = host::getCurrentFolder(saved) == 0;
    // "X:" alone selects that drive's own current folder.
    error = host::setCurrentFolder(std::string(1, drive) + ":");
  }
  std::string folder;
  const host::WinError readError = host::getCurrentFolder(folder);
  if (readError != 0 || folder.empty() || folder.size() > kMaxFolderRead) {
    if (error == 0) error = readError != 0 ? readError : 1;
  }
  if (restore) host::setCurrentFolder(saved);
  if (error != 0) {
    state.lastFileError = static_cast<int32_t>(error);
    return ShortString();
  }
  if (folder.back() != '\\' && folder.size() < ShortString::kLimit) folder += '\\';
  return ShortString(folder);
}

ShortString fullPath(FileErrorState& state, std::string_view spec) {
  state.lastFileError = 0;
  std::string text = trimSpaces(spec).str();
  if (text.size() >= 2 && text[0] == '"') {
    text.erase(0, 1);
    if (!text.empty() && text.back() == '"') text.pop_back();
  }
  const DriveSplit split = splitDrive(state, text);
  const std::string_view rest = split.rest;
  std::string start;
  if (rest.starts_with("\\\\") || rest.starts_with("//")) {
    // A network path: copied as it is.
  } else if (rest.starts_with("\\")) {
    start = std::string(1, split.drive) + ":";
  } else {
    start = currentFolder(state, split.drive).str();
    if (start.empty()) start = std::string(1, split.drive) + ":";
    if (start.back() != '\\') start += '\\';
  }
  return resolveComponents(start, rest, state.upperCaseNames);
}

ShortString canonicalPath(FileErrorState& state, std::string_view path) {
  const std::string text = trimSpaces(path).str();
  const DriveSplit split = splitDrive(state, text);
  const std::string_view rest = split.rest;
  std::string start;
  if (rest.starts_with("/") || rest.starts_with("\\\\")) {
    // A network name, or a path of the other kind: taken as it is.
  } else if (rest.starts_with("\\")) {
    start = std::string(1, split.drive) + ":";
  } else {
    start = currentFolder(state, split.drive).str();
    if (start.empty() || start.back() != '\\') start += '\\';
  }
  return resolveComponents(start, rest, state.upperCaseNames);
}

}  // namespace kv
