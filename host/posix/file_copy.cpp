// host::File::copyTo: moves bytes from one open file to another inside the kernel where it can
// (copy_file_range), so extracting a stored entry costs about what a plain file copy costs.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "host/files.h"
#include "host/posix/host_io.h"
#include "host/syscalls.h"

namespace host {
namespace {

// Unit of the read/write fallback.
constexpr size_t kFallbackChunk = 128 * 1024;

}  // namespace

File::CopyResult File::copyTo(File& target, int64_t count) {
  CopyResult result;
  if (fd_ < 0) {
    result.readError = kErrInvalidHandle;
    return result;
  }
  if (target.fd_ < 0) {
    result.writeError = kErrInvalidHandle;
    return result;
  }
  // The kernel copy first. Any failure (another file system, an unsupported file, or a real I/O
  // error) hands the rest to the read/write loop, which tells which side failed.
  while (result.copied < count) {
    ssize_t n = syscalls().copy_file_range(fd_, nullptr, target.fd_, nullptr,
                                           static_cast<size_t>(count - result.copied), 0);
    if (n == 0) return result;  // the source ended
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.copied += n;
  }
  if (result.copied == count) return result;

  std::unique_ptr<char[]> buffer(new char[kFallbackChunk]);
  while (result.copied < count) {
    size_t want = static_cast<size_t>(
        std::min<int64_t>(count - result.copied, static_cast<int64_t>(kFallbackChunk)));
    ssize_t got = syscalls().read(fd_, buffer.get(), want);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.readError = winErrorFromErrno(errno);
      return result;
    }
    if (got == 0) return result;
    WinError w = posix::writeAll(target.fd_, buffer.get(), static_cast<size_t>(got));
    if (w != kErrSuccess) {
      result.writeError = w;
      return result;
    }
    result.copied += got;
  }
  return result;
}

}  // namespace host
