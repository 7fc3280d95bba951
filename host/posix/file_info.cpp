#include "host/posix/file_info.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/paths.h"
#include "host/syscalls.h"

namespace host::posix {

std::optional<uint32_t> storedAttributes(const std::string& hostPath) {
  char buf[32];
  ssize_t n = syscalls().getxattr(hostPath.c_str(), kAttributesXattr, buf, sizeof buf - 1);
  if (n <= 0) return std::nullopt;
  buf[n] = '\0';
  char* end = nullptr;
  unsigned long v = std::strtoul(buf, &end, 0);  // "0x22" as written; decimal also read
  if (end == buf) return std::nullopt;
  return static_cast<uint32_t>(v) & kStoredAttributes;
}

WinError storeAttributes(const std::string& hostPath, uint32_t bits) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "0x%02X", bits & kStoredAttributes);
  if (syscalls().setxattr(hostPath.c_str(), kAttributesXattr, buf, static_cast<size_t>(n), 0) == 0)
    return kErrSuccess;
  int err = errno;
  if (err == ENOTSUP || err == EPERM) return kErrSuccess;  // no user attributes here
  return winErrorFromErrno(err);
}

uint32_t attributesOf(const std::string& hostPath, const struct stat& st,
                      const std::string& nameUtf8) {
  uint32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= kAttrDirectory;
  if (!(st.st_mode & S_IWUSR)) a |= kAttrReadOnly;
  if (std::optional<uint32_t> stored = storedAttributes(hostPath))
    a |= *stored;
  else if (S_ISREG(st.st_mode))
    a |= kAttrArchive;  // as Windows marks every new or written file
  if (!nameUtf8.empty() && nameUtf8[0] == '.' && nameUtf8 != "." && nameUtf8 != "..")
    a |= kAttrHidden;
  return a == 0 ? kAttrNormal : a;
}

FindData findDataOf(const std::string& hostPath, const struct stat& st,
                    const std::string& nameUtf8) {
  FindData d;
  d.attributes = attributesOf(hostPath, st, nameUtf8);
  // Linux keeps no settable creation time; the status-change time is the nearest: it is when
  // the file got here (an extracted or copied file's creation time is "now" on Windows too).
  d.creationTime = fileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  d.lastAccessTime = fileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  d.lastWriteTime = fileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  d.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  d.name = utf8ToAnsi(nameUtf8);
  return d;
}

struct timespec timespecOf(const FileTime* ft) {
  struct timespec ts {};
  if (!ft || *ft == 0 || *ft == ~FileTime{0}) {
    ts.tv_nsec = UTIME_OMIT;
    return ts;
  }
  int64_t seconds, nanoseconds;
  unixFromFileTime(*ft, seconds, nanoseconds);
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>(nanoseconds);
  return ts;
}

}  // namespace host::posix
