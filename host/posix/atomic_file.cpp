#include "host/posix/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "host/posix/host_io.h"
#include "host/syscalls.h"

namespace host::posix {
namespace {

class LockFile {
 public:
  explicit LockFile(const std::string& path) {
    fd_ = syscalls().open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      error_ = errorFor(errno, path, true);
      return;
    }
    while (syscalls().flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      error_ = winErrorFromErrno(errno);
      break;
    }
  }
  ~LockFile() {
    if (fd_ >= 0) syscalls().close(fd_);  // closing releases the lock
  }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  WinError error() const { return error_; }

 private:
  int fd_ = -1;
  WinError error_ = kErrSuccess;
};

std::string temporaryNameFor(const std::string& hostPath) {
  static std::atomic<unsigned> counter{0};
  return parentOf(hostPath) + "/." + lastNameOf(hostPath) + "." + std::to_string(getpid()) + "." +
         std::to_string(counter++) + ".tmp";
}

WinError writeTemporary(const std::string& tmp, const std::string& text, mode_t mode) {
  int fd = syscalls().open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return errorFor(errno, tmp, true);
  WinError e = writeAll(fd, text.data(), text.size());
  if (!e && syscalls().fsync(fd) != 0) e = winErrorFromErrno(errno);
  if (syscalls().close(fd) != 0 && !e) e = winErrorFromErrno(errno);
  return e;
}

// A settings file that is a symbolic link (to a shared copy, say) is written where the link
// points, so the rename does not replace the link with a private file.
std::string linkTarget(std::string path) {
  for (int depth = 0; depth < 16; ++depth) {
    struct stat st;
    if (syscalls().lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[4096];
    ssize_t n = syscalls().readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return path;
    std::string target(buf, static_cast<size_t>(n));
    path = target[0] == '/' ? target : joinHost(parentOf(path), target);
  }
  return path;
}

}  // namespace

WinError updateTextFile(const std::string& requestedPath, const TextChange& change) {
  const std::string hostPath = linkTarget(requestedPath);
  LockFile lock(hostPath + ".lock");
  if (lock.error()) return lock.error();
  std::string text;
  struct stat st {};
  bool exists = statPath(hostPath, st);
  if (exists) {
    if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) return kErrAccessDenied;
    if (WinError e = readWholeFile(hostPath, text)) return e;
  }
  std::optional<std::string> updated = change(text, exists);
  if (!updated) return kErrSuccess;
  std::string tmp = temporaryNameFor(hostPath);
  mode_t mode = exists ? (st.st_mode & 07777) : 0666;
  if (WinError e = writeTemporary(tmp, *updated, mode)) {
    syscalls().unlink(tmp.c_str());
    return e;
  }
  if (syscalls().rename(tmp.c_str(), hostPath.c_str()) != 0) {
    WinError e = errorFor(errno, hostPath);
    syscalls().unlink(tmp.c_str());
    return e;
  }
  // The folder is not synced: after a power cut the rename may be lost, which leaves the old
  // file, still whole. The data sync above is what keeps the new file from being empty.
  return kErrSuccess;
}

}  // namespace host::posix
