/*
 * Path and file helpers for the posix host, all going through syscalls(): host paths are split and
 * joined at their last slash, and reads, writes and folder creation retry on EINTR. errorFor gives
 * ENOENT a different Windows code depending on whether the parent folder exists, so readWholeFile
 * and makeFolders can tell a missing file from a missing folder.
 */
#include "host/posix/host_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/syscalls.h"

namespace host::posix {

bool statPath(const std::string& hostPath, struct stat& st) {
  return syscalls().stat(hostPath.c_str(), &st) == 0;
}

bool isFolder(const std::string& hostPath) {
  struct stat st;
  return statPath(hostPath, st) && S_ISDIR(st.st_mode);
}

// Examples: "x" gives ".", "/x" gives "/", "/a/b" gives "/a", and "/a/" gives "/a" because the
// trailing slash is the last one.
std::string parentOf(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

std::string lastNameOf(const std::string& hostPath) {
  size_t slash = hostPath.find_last_of('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// An empty folder or one ending in "/" gets no doubled slash: ("/", "x") and ("", "x") both give
// "/x".
std::string joinHost(const std::string& folder, std::string_view name) {
  std::string out = folder;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

WinError errorFor(int err, const std::string& hostPath, bool creatingNew) {
  bool parentExists = true;
  // Only ENOENT needs the parent check; every other errno is mapped as if the parent exists.
  if (err == ENOENT) parentExists = isFolder(parentOf(hostPath));
  return winErrorFromErrno(err, parentExists, creatingNew);
}

WinError readWholeFile(const std::string& hostPath, std::string& text) {
  text.clear();
  int fd = syscalls().open(hostPath.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return errorFor(errno, hostPath);
  char buffer[16384];
  WinError result = kErrSuccess;
  for (;;) {
    ssize_t n = syscalls().read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = winErrorFromErrno(errno);
      // The text is cleared on a read error as well as at the start, so a caller never sees part
      // of a file.
      text.clear();
      break;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  syscalls().close(fd);
  return result;
}

WinError writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = syscalls().write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return winErrorFromErrno(errno);
    // Without this a write that accepts zero bytes would repeat forever.
    if (n == 0) return kErrDiskFull;  // a device that takes nothing more is full
    p += n;
    size -= static_cast<size_t>(n);
  }
  return kErrSuccess;
}

WinError makeFolders(const std::string& hostPath) {
  if (hostPath.empty() || isFolder(hostPath)) return kErrSuccess;
  std::string parent = parentOf(hostPath);
  // parentOf("/") is "/", which stops the recursion at the root. Example: for "/a/b/c" with only
  // "/a" present, "/a/b" and then "/a/b/c" are made.
  if (parent != hostPath) {
    WinError e = makeFolders(parent);
    if (e) return e;
  }
  // EEXIST is accepted, so a folder created by someone else since the isFolder check is not an
  // error.
  if (syscalls().mkdir(hostPath.c_str(), 0777) != 0 && errno != EEXIST)
    return errorFor(errno, hostPath);
  return kErrSuccess;
}

}  // namespace host::posix
