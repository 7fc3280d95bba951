// The current drive and the current folder of every drive. The current drive's folder is also
// the process's working folder (so programs started from here inherit it); the other drives'
// folders are remembered here, as Windows remembers them per drive.
#include <limits.h>

#include <map>
#include <mutex>

#include "host/ascii_text.h"
#include "host/path_syntax.h"
#include "host/paths.h"
#include "host/posix/host_io.h"
#include "host/posix/resolve.h"
#include "host/syscalls.h"

namespace host {
namespace posix {
namespace {

struct CurrentFolders {
  std::mutex mutex;
  bool known = false;
  char drive = 'C';
  std::map<char, std::string> folders;
};

CurrentFolders& state() {
  static CurrentFolders s;
  return s;
}

std::string rootOf(char drive) {
  return std::string{drive, ':', '\\'};
}

// Called with the mutex held: takes the start state from the working folder.
void learn(CurrentFolders& s) {
  if (s.known) return;
  s.known = true;
  char buf[PATH_MAX];
  std::string win;
  if (syscalls().getcwd(buf, sizeof buf)) win = toWindowsPath(buf);
  if (win.size() >= 3) {
    s.drive = win[0];
    s.folders[s.drive] = win;
  } else {
    s.drive = 'C';
  }
}

}  // namespace

char currentDrive() {
  CurrentFolders& s = state();
  std::lock_guard lock(s.mutex);
  learn(s);
  return s.drive;
}

std::string currentFolderOfDrive(char drive) {
  CurrentFolders& s = state();
  std::lock_guard lock(s.mutex);
  learn(s);
  auto it = s.folders.find(drive);
  return it == s.folders.end() ? rootOf(drive) : it->second;
}

void setCurrentFolderOfDrive(char drive, const std::string& winPath) {
  CurrentFolders& s = state();
  std::lock_guard lock(s.mutex);
  learn(s);
  s.drive = drive;
  s.folders[drive] = winPath;
}

}  // namespace posix

WinError getCurrentFolder(std::string& winPath) {
  winPath = posix::currentFolderOfDrive(posix::currentDrive());
  return posix::record(kErrSuccess);
}

WinError setCurrentFolder(std::string_view winPath) {
  std::string_view path = untilNul(winPath);
  bool driveAlone = path.size() == 2 && path[1] == ':';
  if (driveAlone && !driveRoot(path[0])) return posix::record(kErrInvalidDrive);
  posix::Resolved r = posix::resolveWindowsPath(path, false, true);
  if (r.error) return posix::record(r.error);
  if (!r.exists) return posix::record(kErrPathNotFound);
  if (!S_ISDIR(r.st.st_mode)) return posix::record(kErrDirectory);
  if (syscalls().chdir(r.hostPath.c_str()) != 0)
    return posix::record(posix::errorFor(errno, r.hostPath));
  posix::setCurrentFolderOfDrive(r.drive, posix::windowsPathOf(r));
  return posix::record(kErrSuccess);
}

void resetCurrentFolders() {
  posix::CurrentFolders& s = posix::state();
  std::lock_guard lock(s.mutex);
  s.known = false;
  s.folders.clear();
}

}  // namespace host
