// The syntax of Windows paths, without touching any file system: drive prefixes, both
// separators, "\path" on the current drive, relative paths from a drive's current folder,
// "." and "..", and the Windows clean-up of trailing dots and spaces in each component.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/win_error.h"

namespace host {

inline bool isPathSeparator(char c) {
  return c == '\\' || c == '/';
}

struct ParsedPath {
  WinError error = kErrSuccess;
  char drive = 0;                       // upper-case letter
  std::vector<std::string> components;  // below the drive root, in the case given
};

// `currentFolderOf` gives a drive's current folder as a Windows path ("D:\a\b" or "D:\").
// Errors: 3 for an empty path, 53 for a UNC name, 123 for a ":" that is not a drive prefix.
ParsedPath parseWindowsPath(std::string_view path, char currentDrive,
                            const std::function<std::string(char)>& currentFolderOf);

// "X:\a\b" for a drive and its components.
std::string joinWindowsPath(char drive, const std::vector<std::string>& components);

// Whether a component may be created under this name on Windows: no wildcard, no character
// that Windows forbids in names, no control character.
bool validNameToCreate(std::string_view component);

}  // namespace host
