// Helpers shared by the posix host files: error recording, stat, whole-file reads, and the
// errno mapping that needs to know whether a path's parent folder exists. All calls go through
// host::syscalls().
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "host/win_error.h"

namespace host::posix {

// Records the code as the thread's last error and returns it.
inline WinError record(WinError code) {
  setLastError(code);
  return code;
}

bool statPath(const std::string& hostPath, struct stat& st);
bool isFolder(const std::string& hostPath);
std::string parentOf(const std::string& hostPath);    // "/" for "/x"
std::string lastNameOf(const std::string& hostPath);  // "x" for "/a/x"
std::string joinHost(const std::string& folder, std::string_view name);

// Maps errno for an operation on `hostPath`: ENOENT is 2 when the parent folder exists, else 3.
WinError errorFor(int err, const std::string& hostPath, bool creatingNew = true);

// Reads a whole file. 2 when it does not exist (text empty).
WinError readWholeFile(const std::string& hostPath, std::string& text);
// Writes all bytes, going on after short writes and interruptions.
WinError writeAll(int fd, const void* data, size_t size);

// Creates a folder and its missing parents (mode 0777 before umask).
WinError makeFolders(const std::string& hostPath);

}  // namespace host::posix
