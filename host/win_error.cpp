// The thread's last error and the host's own one-line texts for the codes it reports.
#include "host/win_error.h"

#include <algorithm>
#include <array>
#include <utility>

namespace host {
namespace {

// Each thread starts with success and sees only the codes it set itself.
thread_local WinError tLastError = kErrSuccess;

// The system message table's English texts, sorted by code; one line each, no trailing line
// break.
constexpr std::array<std::pair<WinError, const char*>, 38> kMessages{{
    {kErrInvalidFunction, "Incorrect function."},
    {kErrFileNotFound, "The system cannot find the file specified."},
    {kErrPathNotFound, "The system cannot find the path specified."},
    {kErrTooManyOpenFiles, "The system cannot open the file."},
    {kErrAccessDenied, "Access is denied."},
    {kErrInvalidHandle, "The handle is invalid."},
    {kErrNotEnoughMemory, "Not enough memory resources are available to process this command."},
    {kErrInvalidDrive, "The system cannot find the drive specified."},
    {kErrNotSameDevice, "The system cannot move the file to a different disk drive."},
    {kErrNoMoreFiles, "There are no more files."},
    {kErrWriteProtect, "The media is write protected."},
    {kErrNotReady, "The device is not ready."},
    {kErrSeek, "The drive cannot locate a specific area or track on the disk."},
    {kErrWriteFault, "The system cannot write to the specified device."},
    {kErrReadFault, "The system cannot read from the specified device."},
    {kErrGenFailure, "A device attached to the system is not functioning."},
    {kErrSharingViolation,
     "The process cannot access the file because it is being used by another process."},
    {kErrLockViolation,
     "The process cannot access the file because another process has locked a portion of the "
     "file."},
    {kErrHandleEof, "Reached the end of the file."},
    {kErrNotSupported, "The request is not supported."},
    {kErrBadNetPath, "The network path was not found."},
    {kErrFileExists, "The file exists."},
    {kErrInvalidParameter, "The parameter is incorrect."},
    {kErrBrokenPipe, "The pipe has been ended."},
    {kErrDiskFull, "There is not enough space on the disk."},
    {kErrInvalidName, "The filename, directory name, or volume label syntax is incorrect."},
    {kErrModNotFound, "The specified module could not be found."},
    {kErrProcNotFound, "The specified procedure could not be found."},
    {kErrNegativeSeek,
     "An attempt was made to move the file pointer before the beginning of the file."},
    {kErrDirNotEmpty, "The directory is not empty."},
    {kErrBadPathName, "The specified path is invalid."},
    {kErrAlreadyExists, "Cannot create a file when that file already exists."},
    {kErrBadExeFormat, "The file is not a valid program."},
    {kErrFilenameTooLong, "The filename or extension is too long."},
    {kErrMoreData, "More data is available."},
    {kErrNoMoreItems, "No more data is available."},
    {kErrDirectory, "The directory name is invalid."},
    {kErrInvalidAddress, "Attempt to access invalid address."},
}};

// Compilation fails if an entry is added out of code order, and the lower_bound in
// systemMessageText relies on that order. The array's declared length must also equal its number
// of entries.
static_assert(std::is_sorted(kMessages.begin(), kMessages.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

}  // namespace

// Returns the value setLastError last stored on this thread. Nothing in this file resets it.
WinError lastError() {
  return tLastError;
}
void setLastError(WinError code) {
  tLastError = code;
}

// Binary search over the sorted table: lower_bound finds the first entry whose code is not less
// than the one asked for.
std::string systemMessageText(WinError code) {
  auto it = std::lower_bound(kMessages.begin(), kMessages.end(), code,
                             [](const auto& entry, WinError c) { return entry.first < c; });
  // A code with no entry, such as 7, lands on the entry for 8 and so gives the empty string. A
  // code above 487 reaches the end of the table.
  if (it == kMessages.end() || it->first != code) return {};
  return it->second;
}

}  // namespace host
