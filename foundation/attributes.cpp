// Attributes, the last-write time of an open file, and drive types.
#include <string>

#include "foundation/fileman.h"
#include "host/paths.h"

namespace kv {

// Each call overwrites state.lastFileError, with 0 after success; on failure
// host::kInvalidAttributes comes back whatever the host left in attributes.
uint32_t getAttributes(FileErrorState& state, std::string_view folder, std::string_view name) {
  uint32_t attributes = host::kInvalidAttributes;
  const host::WinError error = host::getAttributes(joinPath(folder, name).view(), attributes);
  state.lastFileError = static_cast<int32_t>(error);
  return error == 0 ? attributes : host::kInvalidAttributes;
}

bool setAttributes(FileErrorState& state, std::string_view folder, std::string_view name,
                   uint32_t attributes) {
  const host::WinError error = host::setAttributes(joinPath(folder, name).view(), attributes);
  state.lastFileError = static_cast<int32_t>(error);
  return error == 0;
}

// Only the last-write time is passed, with null creation and access times. Unlike the attribute
// calls, lastFileError is touched only on failure, so success leaves an earlier error in place.
bool setWriteTime(FileErrorState& state, host::File& file, host::FileTime time) {
  const host::WinError error = file.setTimes(nullptr, nullptr, &time);
  if (error != 0) state.lastFileError = static_cast<int32_t>(error);
  return error == 0;
}

// The drive's root is asked about, so 'C' becomes "C:\". A RAM disk (6) counts as fixed, and any
// number outside 2 to 6 gives kDriveUnknown.
int driveType(char letter) {
  // The system's numbering: 2 removable, 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk.
  switch (host::driveTypeOf(std::string(1, letter) + ":\\")) {
    case 2:
      return kDriveRemovable;
    case 3:
    case 6:
      return kDriveFixed;
    case 4:
      return kDriveRemote;
    case 5:
      return kDriveCdRom;
    default:
      return kDriveUnknown;
  }
}

}  // namespace kv
