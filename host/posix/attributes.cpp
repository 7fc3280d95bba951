// Attributes and times by path.
#include <fcntl.h>

#include <cerrno>

#include "host/files.h"
#include "host/posix/file_info.h"
#include "host/posix/host_io.h"
#include "host/posix/resolve.h"
#include "host/syscalls.h"

namespace host {
namespace {

using posix::record;

// Resolves a path that must exist; 2 or 3 otherwise.
WinError existing(std::string_view winPath, posix::Resolved& r) {
  // No creation is asked for. A missing entry gives 2 when its folder exists and 3 when it does
  // not, so every function here reports what Windows would.
  r = posix::resolveWindowsPath(winPath, false, true);
  if (r.error) return r.error;
  if (!r.exists) return r.parentExists ? kErrFileNotFound : kErrPathNotFound;
  return kErrSuccess;
}

// The last host name as found on disk, or empty when the resolved path has no names.
std::string lastName(const posix::Resolved& r) {
  return r.hostNames.empty() ? std::string() : r.hostNames.back();
}

}  // namespace

WinError getAttributes(std::string_view winPath, uint32_t& attributes) {
  // Set before anything can fail, so a caller that ignores the error still sees the invalid value.
  attributes = kInvalidAttributes;
  posix::Resolved r;
  if (WinError e = existing(winPath, r)) return record(e);
  attributes = posix::attributesOf(r.hostPath, r.st, lastName(r));
  return record(kErrSuccess);
}

WinError setAttributes(std::string_view winPath, uint32_t attributes) {
  posix::Resolved r;
  if (WinError e = existing(winPath, r)) return record(e);
  const char* path = r.hostPath.c_str();
  const mode_t mode = r.st.st_mode & 07777;
  // Read-only clears all three write bits, otherwise only the owner's write bit is added: 0644
  // with read-only becomes 0444, and 0444 without it becomes 0644.
  const mode_t wanted = (attributes & kAttrReadOnly) ? mode & ~mode_t(0222) : mode | S_IWUSR;
  const uint32_t keep = attributes & posix::kStoredAttributes;
  // Once set, the attributes are kept explicitly, so the file carries them wherever it goes.
  std::optional<uint32_t> stored = posix::storedAttributes(r.hostPath);
  mode_t now = mode;
  // When the stored attributes already match, nothing is written and no write permission is
  // needed.
  if (!stored || *stored != keep) {
    // User attributes need write permission: lift read-only for the moment.
    if (!(now & S_IWUSR) && syscalls().chmod(path, now | S_IWUSR) == 0) now |= S_IWUSR;
    WinError e = posix::storeAttributes(r.hostPath, keep);
    if (e) {
      // The stored write failed, so the temporary write permission is taken back.
      if (now != mode) syscalls().chmod(path, mode);
      return record(e);
    }
  }
  // Both the temporary lift and the wanted mode end here. For example, 0444 set to read-only with
  // a changed store goes 0444 to 0644 and then back to 0444.
  if (now != wanted && syscalls().chmod(path, wanted) != 0)
    return record(posix::errorFor(errno, r.hostPath));
  return record(kErrSuccess);
}

WinError getFileInfo(std::string_view winPath, FindData& data) {
  data = FindData{};
  posix::Resolved r;
  if (WinError e = existing(winPath, r)) return record(e);
  data = posix::findDataOf(r.hostPath, r.st, lastName(r));
  return record(kErrSuccess);
}

WinError setFileTimes(std::string_view winPath, const FileTime* creation,
                      const FileTime* lastAccess, const FileTime* lastWrite) {
  (void)creation;  // Linux keeps no settable creation time
  posix::Resolved r;
  if (WinError e = existing(winPath, r)) return record(e);
  // The first entry is the access time and the second the modification time; flags 0 makes a
  // link's target the file that changes.
  struct timespec ts[2] = {posix::timespecOf(lastAccess), posix::timespecOf(lastWrite)};
  if (syscalls().utimensat(AT_FDCWD, r.hostPath.c_str(), ts, 0) != 0)
    return record(posix::errorFor(errno, r.hostPath));
  return record(kErrSuccess);
}

}  // namespace host
