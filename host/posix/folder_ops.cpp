// Creating and removing folders, deleting, moving and copying files, with the Windows rules a
// Linux call does not give by itself: read-only files cannot be deleted or replaced, a folder
// is never deleted as a file, copying a file onto itself is refused.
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

// Read-only here means only that the owner's write bit is clear, the same test attributesOf uses.
bool readOnly(const struct stat& st) {
  return !(st.st_mode & S_IWUSR);
}
// Device and inode identify one file whatever path reached it, so two spellings of one name
// compare equal.
bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

WinError missing(const posix::Resolved& r) {
  return r.parentExists ? kErrFileNotFound : kErrPathNotFound;
}

// Each successful create, remove or move reports its name change through these, keeping the name
// cache in step with the disk.
void noteAdded(const std::string& hostPath) {
  posix::noteNameAdded(posix::parentOf(hostPath), posix::lastNameOf(hostPath));
}
void noteRemoved(const std::string& hostPath) {
  posix::noteNameRemoved(posix::parentOf(hostPath), posix::lastNameOf(hostPath));
}

// Copies the bytes, the last-write time, the permissions and the kept attributes, as Windows
// copies a file's data, time and attributes. A target left half-written is removed.
WinError copyContents(const std::string& from, const struct stat& fromSt, const std::string& to,
                      bool failIfExists) {
  int in = syscalls().open(from.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (in < 0) return posix::errorFor(errno, from);
  // With failIfExists, O_EXCL still fails if the target appeared after the caller's check;
  // otherwise an existing target is truncated.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
  int out = syscalls().open(to.c_str(), flags, 0666);
  if (out < 0) {
    int err = errno;
    syscalls().close(in);
    return posix::errorFor(err, to, true);
  }
  WinError result = kErrSuccess;
  char buffer[65536];
  for (;;) {
    ssize_t n = syscalls().read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = winErrorFromErrno(errno);
      break;
    }
    if (n == 0) break;
    // writeAll returns a nonzero WinError on failure, so the assignment both keeps the error and
    // ends the loop.
    if ((result = posix::writeAll(out, buffer, static_cast<size_t>(n)))) break;
  }
  // Times are set only after every byte is written and before the descriptor closes; a futimens
  // failure is ignored.
  if (!result) {
    struct timespec times[2] = {fromSt.st_atim, fromSt.st_mtim};
    syscalls().futimens(out, times);
  }
  // A failing close can report a deferred write error, so it counts, but never replaces an earlier
  // error.
  if (syscalls().close(out) != 0 && !result) result = winErrorFromErrno(errno);
  syscalls().close(in);
  if (result) {
    // On any failure the target is removed, so no half-copied file stays under the new name.
    syscalls().unlink(to.c_str());
    return result;
  }
  // Attribute and mode copies are best effort: their results are ignored. Copying the mode makes a
  // read-only source give a read-only copy.
  if (std::optional<uint32_t> kept = posix::storedAttributes(from))
    posix::storeAttributes(to, *kept);
  syscalls().chmod(to.c_str(), fromSt.st_mode & 07777);
  return kErrSuccess;
}

}  // namespace

WinError createFolder(std::string_view winPath) {
  posix::Resolved r = posix::resolveWindowsPath(winPath, true, true);
  if (r.error) return record(r.error);
  if (r.exists) return record(kErrAlreadyExists);
  if (syscalls().mkdir(r.hostPath.c_str(), 0777) != 0)
    return record(posix::errorFor(errno, r.hostPath, false));
  noteAdded(r.hostPath);
  return record(kErrSuccess);
}

WinError removeFolder(std::string_view winPath) {
  posix::Resolved r = posix::resolveWindowsPath(winPath, false, true);
  if (r.error) return record(r.error);
  if (!r.exists) return record(missing(r));
  if (!S_ISDIR(r.st.st_mode)) return record(kErrDirectory);
  if (readOnly(r.st)) return record(kErrAccessDenied);
  if (syscalls().rmdir(r.hostPath.c_str()) != 0) {
    int err = errno;
    // A non-empty folder can fail with EEXIST, mapped here to the not-empty code; other errors go
    // through errorFor.
    return record(err == EEXIST ? kErrDirNotEmpty : posix::errorFor(err, r.hostPath));
  }
  noteRemoved(r.hostPath);
  return record(kErrSuccess);
}

WinError deleteFile(std::string_view winPath) {
  posix::Resolved r = posix::resolveWindowsPath(winPath, false, true);
  if (r.error) return record(r.error);
  struct stat lst;
  // lstat looks at the name itself, so a symbolic link is deleted rather than its target, and a
  // link's own mode bits are not taken as read-only.
  if (syscalls().lstat(r.hostPath.c_str(), &lst) != 0) return record(missing(r));
  if (S_ISDIR(lst.st_mode)) return record(kErrAccessDenied);
  if (!S_ISLNK(lst.st_mode) && readOnly(lst)) return record(kErrAccessDenied);
  if (syscalls().unlink(r.hostPath.c_str()) != 0) return record(posix::errorFor(errno, r.hostPath));
  noteRemoved(r.hostPath);
  return record(kErrSuccess);
}

WinError moveFile(std::string_view from, std::string_view to) {
  posix::Resolved src = posix::resolveWindowsPath(from, false, true);
  if (src.error) return record(src.error);
  if (!src.exists) return record(missing(src));
  posix::Resolved dst = posix::resolveWindowsPath(to, true, true);
  if (dst.error) return record(dst.error);
  std::string target = dst.hostPath;
  // Example: moving a.txt to A.TXT resolves to the existing a.txt, so the target becomes its
  // folder plus the given name A.TXT and rename changes only the case; the same spelling returns
  // at once.
  if (dst.exists && sameFile(src.st, dst.st)) {
    // The same file under another spelling: a change of case renames it to the name given.
    target = posix::joinHost(posix::parentOf(dst.hostPath), dst.givenNames.back());
    if (target == src.hostPath) return record(kErrSuccess);
  } else if (dst.exists) {
    // Replacing is refused when either side is a folder or the file to replace is read-only.
    if (S_ISDIR(dst.st.st_mode) || S_ISDIR(src.st.st_mode) || readOnly(dst.st))
      return record(kErrAccessDenied);
  }
  if (syscalls().rename(src.hostPath.c_str(), target.c_str()) != 0) {
    int err = errno;
    // Only a file crossing file systems (EXDEV) falls back to copy and unlink; a folder is not
    // moved across.
    if (err != EXDEV || S_ISDIR(src.st.st_mode)) return record(posix::errorFor(err, target, false));
    // Another file system: copy, then delete the source.
    if (WinError e = copyContents(src.hostPath, src.st, target, false)) return record(e);
    if (syscalls().unlink(src.hostPath.c_str()) != 0)
      return record(posix::errorFor(errno, src.hostPath));
  }
  noteRemoved(src.hostPath);
  noteAdded(target);
  return record(kErrSuccess);
}

WinError copyFile(std::string_view from, std::string_view to, bool failIfExists) {
  posix::Resolved src = posix::resolveWindowsPath(from, false, true);
  if (src.error) return record(src.error);
  if (!src.exists) return record(missing(src));
  if (S_ISDIR(src.st.st_mode)) return record(kErrAccessDenied);
  posix::Resolved dst = posix::resolveWindowsPath(to, true, true);
  if (dst.error) return record(dst.error);
  if (dst.exists) {
    if (failIfExists) return record(kErrFileExists);
    // Copying a file onto itself would truncate the source while reading it, so it is refused.
    if (sameFile(src.st, dst.st)) return record(kErrSharingViolation);
    if (S_ISDIR(dst.st.st_mode) || readOnly(dst.st)) return record(kErrAccessDenied);
  }
  if (WinError e = copyContents(src.hostPath, src.st, dst.hostPath, failIfExists)) return record(e);
  // Only a new name is reported; an overwritten file keeps its name.
  if (!dst.exists) noteAdded(dst.hostPath);
  return record(kErrSuccess);
}

}  // namespace host
