// errno -> Windows error code. The one place where the mapping happens.
#include <cerrno>

#include "host/win_error.h"

namespace host {

WinError winErrorFromErrno(int err, bool parentExists, bool creatingNew) {
  switch (err) {
    case 0:
      return kErrSuccess;
    case ENOENT:
      // ENOENT is split by what the caller knows: 2 when the containing folder exists, 3 when it
      // does not.
      return parentExists ? kErrFileNotFound : kErrPathNotFound;
    case ENOTDIR:
    // A component on the way that is not a folder, or a link loop, means the path itself cannot be
    // reached.
    case ELOOP:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    // EISDIR maps to access denied, the code Windows gives for opening a folder as a file.
    case EISDIR:
      return kErrAccessDenied;
    case EEXIST:
      // `creatingNew` chooses between kErrFileExists, for an exclusive create, and
      // kErrAlreadyExists.
      return creatingNew ? kErrFileExists : kErrAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case ENAMETOOLONG:
      return kErrFilenameTooLong;
    case ENOTEMPTY:
      return kErrDirNotEmpty;
    case EROFS:
      return kErrWriteProtect;
    case EMFILE:
    case ENFILE:
      return kErrTooManyOpenFiles;
    case ENOMEM:
      return kErrNotEnoughMemory;
    case EBADF:
      return kErrInvalidHandle;
    case EINVAL:
      return kErrInvalidParameter;
    case EBUSY:
    case ETXTBSY:
      return kErrSharingViolation;
    case EAGAIN:
      return kErrLockViolation;
    case EXDEV:
      return kErrNotSameDevice;
    case ESPIPE:
      return kErrSeek;
    case EPIPE:
      return kErrBrokenPipe;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
      return kErrNotReady;
    case ENOTSUP:
      return kErrNotSupported;
    case EFAULT:
      return kErrInvalidAddress;
    case EIO:
    // EIO and every errno not listed above end up as kErrGenFailure.
    default:
      return kErrGenFailure;
  }
}

}  // namespace host
