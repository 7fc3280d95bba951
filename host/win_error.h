// Windows error codes, the mapping from errno, and their one-line texts.
//
// Every host call reports failure as one of these codes; callers above the host layer never see
// errno. The mapping happens once, in the posix layer, and is never applied twice.
#pragma once

#include <cstdint>
#include <string>

namespace host {

using WinError = uint32_t;

enum : WinError {
  kErrSuccess = 0,
  kErrInvalidFunction = 1,
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrTooManyOpenFiles = 4,
  kErrAccessDenied = 5,
  kErrInvalidHandle = 6,
  kErrNotEnoughMemory = 8,
  kErrInvalidDrive = 15,
  kErrNotSameDevice = 17,
  kErrNoMoreFiles = 18,
  kErrWriteProtect = 19,
  kErrNotReady = 21,
  kErrSeek = 25,
  kErrWriteFault = 29,
  kErrReadFault = 30,
  kErrGenFailure = 31,
  kErrSharingViolation = 32,
  kErrLockViolation = 33,
  kErrHandleEof = 38,
  kErrNotSupported = 50,
  kErrBadNetPath = 53,
  kErrFileExists = 80,
  kErrInvalidParameter = 87,
  kErrBrokenPipe = 109,
  kErrDiskFull = 112,
  kErrInvalidName = 123,
  kErrModNotFound = 126,
  kErrProcNotFound = 127,
  kErrNegativeSeek = 131,
  kErrDirNotEmpty = 145,
  kErrBadPathName = 161,
  kErrAlreadyExists = 183,
  kErrBadExeFormat = 193,
  kErrFilenameTooLong = 206,
  kErrMoreData = 234,
  kErrNoMoreItems = 259,
  kErrDirectory = 267,
  kErrInvalidAddress = 487,
};

// The code of the last failed host call on this thread (as the Windows "last error").
WinError lastError();
void setLastError(WinError code);

// Maps an errno value. `parentExists` distinguishes ENOENT -> 2 (file not found, the folder is
// there) from ENOENT -> 3 (path not found). `creatingNew` makes EEXIST 80 instead of 183.
WinError winErrorFromErrno(int err, bool parentExists = true, bool creatingNew = true);

// The host's own one-line text for a code ("The system cannot find the file specified."), with no
// trailing line break; empty when the table has no text for the code.
std::string systemMessageText(WinError code);

}  // namespace host
