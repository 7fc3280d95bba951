#include "tools/kvpack/segment_names.h"

namespace kvpack {

namespace {

// Raises one byte of the name; true when the walk stops here, false when it carries on.
bool stepByte(char& c) {
  if ((c >= '0' && c <= '8') || (c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y')) {
    ++c;
    return true;
  }
  if (c == '9') c = '0';
  if (c == 'Z') c = 'A';
  if (c == 'z') c = 'a';
  return false;
}

}  // namespace

bool nextSegmentFileName(std::string& path) {
  size_t nameStart = path.find_last_of("\\/:");
  nameStart = (nameStart == std::string::npos) ? 0 : nameStart + 1;
  for (size_t i = path.size(); i > nameStart; --i)
    if (stepByte(path[i - 1])) return true;
  return false;
}

}  // namespace kvpack
