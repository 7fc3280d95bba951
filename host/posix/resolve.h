// Windows path -> host path, with what the file calls need to know about the result.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/win_error.h"

namespace host::posix {

struct Resolved {
  WinError error = kErrSuccess;
  char drive = 0;
  std::string root;                     // host folder of the drive
  std::string hostPath;                 // full host path
  std::vector<std::string> hostNames;   // UTF-8 components as found on disk (or as given)
  std::vector<std::string> givenNames;  // UTF-8 components as given
  bool exists = false;                  // the whole path exists; `st` is its stat
  bool parentExists = false;            // the folder holding the last component exists
  struct stat st {};
};

Resolved resolveWindowsPath(std::string_view winPath, bool forCreate, bool requireParent);

// The Windows path of a resolved path, with the names as found on disk.
std::string windowsPathOf(const Resolved& r);

// The current drive and its folder ("C:\home\me" or "C:\").
char currentDrive();
std::string currentFolderOfDrive(char drive);
void setCurrentFolderOfDrive(char drive, const std::string& winPath);

}  // namespace host::posix
