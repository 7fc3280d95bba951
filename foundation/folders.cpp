// Folder operations: create one, create a whole chain, change to one, test for one.
#include <string>

#include "foundation/fileman.h"
#include "host/paths.h"

namespace kv {

namespace {

// A path of this length or more cannot be handed to the system as a zero-terminated copy.
constexpr size_t kPathTooLong = 255;

bool isExistingFolder(uint32_t attributes) {
  return (attributes & host::kAttrDirectory) != 0 && (attributes & host::kAttrVolumeLabel) == 0;
}

}  // namespace

bool createFolder(FileErrorState& state, std::string_view path) {
  if (path.size() >= kPathTooLong) {
    state.lastFileError = 1;
    return false;
  }
  state.lastFileError = static_cast<int32_t>(host::createFolder(path));
  return state.lastFileError == 0;
}

bool ensureFolder(FileErrorState& state, std::string_view path) {
  state.lastFileError = 0;
  std::string full(path);
  if (!full.empty() && full.back() == '\\') full.pop_back();
  if (full.empty() || full.back() == ':') return true;
  {
    FileErrorState probe;
    if (isExistingFolder(getAttributes(probe, "", full))) return true;
  }
  // Walk up while the parent is missing, then create downwards; a failure after the first
  // success is not explained by a missing parent and ends the walk.
  size_t prefix = full.size();
  bool goingUp = true;
  for (;;) {
    if (createFolder(state, std::string_view(full).substr(0, prefix))) {
      goingUp = false;
      if (prefix == full.size()) break;
      const size_t next = full.find('\\', prefix + 1);
      prefix = next == std::string::npos ? full.size() : next;
    } else if (state.lastFileError == static_cast<int32_t>(host::kErrPathNotFound) && goingUp) {
      const size_t parent = full.rfind('\\', prefix - 1);
      if (parent == std::string::npos || parent == 0) break;
      prefix = parent;
    } else {
      break;
    }
  }
  return state.lastFileError == 0;
}

bool changeFolder(FileErrorState& state, std::string_view path) {
  if (path.size() > 3 && path.back() == '\\') path.remove_suffix(1);
  if (path.size() >= kPathTooLong) {
    state.lastFileError = 1;
    return false;
  }
  state.lastFileError = static_cast<int32_t>(host::setCurrentFolder(path));
  return state.lastFileError == 0;
}

bool isFolder(FileErrorState& state, std::string_view path) {
  return isExistingFolder(getAttributes(state, "", path));
}

}  // namespace kv
