// host::File: an open file with Windows open rules (a read-only file cannot be opened for
// writing, a folder cannot be opened as a file) and Windows error codes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/files.h"
#include "host/posix/file_info.h"
#include "host/posix/host_io.h"
#include "host/posix/name_cache.h"
#include "host/posix/resolve.h"
#include "host/syscalls.h"

namespace host {
namespace {

using posix::record;

// Access::Write opens write-only; every other combination, Read with CreateAlways included, opens
// read-write.
int openFlags(Access access, Disposition disposition) {
  bool truncates = disposition == Disposition::CreateAlways;
  int flags = O_CLOEXEC;
  if (access == Access::Read && !truncates)
    flags |= O_RDONLY;
  else if (access == Access::Write)
    flags |= O_WRONLY;
  else
    flags |= O_RDWR;  // read access that truncates needs write access underneath
  // CreateNew adds O_EXCL, so a name that appears between the lookup and the open still fails;
  // OpenAlways creates a missing file but never truncates one.
  switch (disposition) {
    case Disposition::OpenExisting:
      break;
    case Disposition::CreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
    case Disposition::CreateAlways:
      flags |= O_CREAT | O_TRUNC;
      break;
    case Disposition::OpenAlways:
      flags |= O_CREAT;
      break;
  }
  return flags;
}

}  // namespace

// Closing on destruction leaves the thread's last error alone.
File::~File() {
  if (fd_ >= 0) syscalls().close(fd_);
}

// The source is left at -1 so that its destructor closes nothing.
File::File(File&& other) noexcept : fd_(other.fd_), hostPath_(std::move(other.hostPath_)) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The old descriptor is released first; the self-check keeps it from closing the descriptor it
    // is about to take over.
    close();
    fd_ = other.fd_;
    hostPath_ = std::move(other.hostPath_);
    other.fd_ = -1;
  }
  return *this;
}

WinError File::open(std::string_view winPath, Access access, Disposition disposition) {
  // Any earlier file is closed first, so a failed open leaves this object closed.
  close();
  const bool creates = disposition != Disposition::OpenExisting;
  posix::Resolved r = posix::resolveWindowsPath(winPath, creates, true);
  if (r.error) return record(r.error);
  // These checks use the state found by the lookup and run before the open: a folder, or a file
  // without the owner's write bit that is opened for writing or truncation, gives access denied.
  // An existing file under CreateNew gives kErrFileExists.
  if (r.exists) {
    if (S_ISDIR(r.st.st_mode)) return record(kErrAccessDenied);
    if (disposition == Disposition::CreateNew) return record(kErrFileExists);
    bool writes = access != Access::Read || disposition == Disposition::CreateAlways;
    if (writes && !(r.st.st_mode & S_IWUSR)) return record(kErrAccessDenied);  // read-only
  } else if (disposition == Disposition::OpenExisting) {
    return record(r.parentExists ? kErrFileNotFound : kErrPathNotFound);
  }
  // 0666 applies only when the file is created and is reduced by the umask.
  int fd = syscalls().open(r.hostPath.c_str(), openFlags(access, disposition), 0666);
  if (fd < 0) return record(posix::errorFor(errno, r.hostPath, true));
  // A file created here is passed to the name cache under its folder and name.
  if (!r.exists) posix::noteNameAdded(posix::parentOf(r.hostPath), posix::lastNameOf(r.hostPath));
  fd_ = fd;
  hostPath_ = r.hostPath;
  return record(kErrSuccess);
}

WinError File::read(void* buffer, size_t size, size_t& got) {
  got = 0;
  if (fd_ < 0) return record(kErrInvalidHandle);
  char* p = static_cast<char*>(buffer);
  // Reads repeat until the buffer is full or the file ends, so a short count means end of file; an
  // interrupted read is retried, and after an error `got` still holds the bytes read before it.
  while (got < size) {
    ssize_t n = syscalls().read(fd_, p + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return record(winErrorFromErrno(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return record(kErrSuccess);
}

WinError File::write(const void* buffer, size_t size) {
  if (fd_ < 0) return record(kErrInvalidHandle);
  return record(posix::writeAll(fd_, buffer, size));
}

WinError File::seek(int64_t position) {
  if (fd_ < 0) return record(kErrInvalidHandle);
  // A negative position is refused with kErrNegativeSeek before it reaches lseek.
  if (position < 0) return record(kErrNegativeSeek);
  if (syscalls().lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
    return record(winErrorFromErrno(errno));
  return record(kErrSuccess);
}

WinError File::seekToEnd() {
  if (fd_ < 0) return record(kErrInvalidHandle);
  if (syscalls().lseek(fd_, 0, SEEK_END) < 0) return record(winErrorFromErrno(errno));
  return record(kErrSuccess);
}

WinError File::position(int64_t& position) const {
  position = 0;
  if (fd_ < 0) return record(kErrInvalidHandle);
  off_t at = syscalls().lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return record(winErrorFromErrno(errno));
  position = at;
  return record(kErrSuccess);
}

WinError File::size(int64_t& size) const {
  size = 0;
  if (fd_ < 0) return record(kErrInvalidHandle);
  struct stat st;
  if (syscalls().fstat(fd_, &st) != 0) return record(winErrorFromErrno(errno));
  size = st.st_size;
  return record(kErrSuccess);
}

WinError File::truncateHere() {
  int64_t at;
  // On a closed file `position` already records the invalid handle, so ftruncate is never reached
  // with -1.
  if (WinError e = position(at)) return e;
  if (syscalls().ftruncate(fd_, static_cast<off_t>(at)) != 0)
    return record(winErrorFromErrno(errno));
  return record(kErrSuccess);
}

WinError File::flush() {
  if (fd_ < 0) return record(kErrInvalidHandle);
  // A pipe or terminal has nothing to flush to disk.
  if (syscalls().fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
    return record(winErrorFromErrno(errno));
  return record(kErrSuccess);
}

WinError File::setTimes(const FileTime* /*creation: Linux keeps no settable creation time*/,
                        const FileTime* lastAccess, const FileTime* lastWrite) {
  if (fd_ < 0) return record(kErrInvalidHandle);
  struct timespec ts[2] = {posix::timespecOf(lastAccess), posix::timespecOf(lastWrite)};
  if (syscalls().futimens(fd_, ts) != 0) return record(winErrorFromErrno(errno));
  return record(kErrSuccess);
}

WinError File::close() {
  // Closing a closed file succeeds without touching the last error, which keeps the destructor's
  // promise.
  if (fd_ < 0) return kErrSuccess;
  int fd = fd_;
  // The descriptor is forgotten before close, so the object counts as closed even when close
  // fails, and EINTR is not treated as a failure.
  fd_ = -1;
  hostPath_.clear();
  if (syscalls().close(fd) != 0 && errno != EINTR) return record(winErrorFromErrno(errno));
  return record(kErrSuccess);
}

}  // namespace host
