// fileExists and the numbered open modes of text and data files.
#include "foundation/syst.h"

namespace kv {

namespace {

int32_t asCode(host::WinError error) {
  return static_cast<int32_t>(error);
}

}  // namespace

// An empty or all-space name returns false and leaves lastFileError as it was. Otherwise the name
// is probed with a find-first search, which is closed at once, and the outcome is stored in
// lastFileError.
bool fileExists(FileErrorState& state, std::string_view name) {
  const ShortString trimmed = trimSpaces(name);
  if (trimmed.empty()) return false;
  host::FindHandle search;
  host::FindData data;
  host::WinError error = search.first(trimmed.view(), data);
  search.close();
  // A search that matches nothing can end with no-more-files; it is reported as file-not-found, so
  // callers see one code for an absent file.
  if (error == host::kErrNoMoreFiles) error = host::kErrFileNotFound;
  state.lastFileError = asCode(error);
  return error == 0;
}

bool openTextFile(FileErrorState& state, TextFile& file, std::string_view name, int mode) {
  if (name.empty()) {
    state.lastFileError = 1;
    return false;
  }
  file.bind(name);
  host::WinError error = 0;
  // Mode 0 reads; 1, 3, 5 and 6 create or truncate; 2 appends; 7 appends, or creates when the file
  // is absent. Any other mode only binds the name, leaves the error at 0 and so returns true.
  switch (mode) {
    case 0:
      error = file.openRead();
      break;
    case 1:
    case 3:
    case 5:
    case 6:
      error = file.create();
      break;
    case 2:
    case 7:
      error = file.openAppend();
      if (error == host::kErrFileNotFound && mode == 7) error = file.create();
      break;
    default:
      break;  // bound only
  }
  // Only in mode 1 is file-not-found turned into code 1.
  if (error == host::kErrFileNotFound && mode == 1) error = 1;
  state.lastFileError = asCode(error);
  return state.lastFileError == 0;
}

bool openDataFile(FileErrorState& state, DataFile& file, std::string_view name, int mode) {
  if (name.empty()) {
    state.lastFileError = 1;
    return false;
  }
  // Any handle the record already holds is closed first, so reopening a record does not keep the
  // old file open.
  file.file.close();
  file.name = name;
  host::WinError error = 0;
  switch (mode) {
    case 0:
      error = file.file.open(name, host::Access::Read, host::Disposition::OpenExisting);
      break;
    case 1:
    case 3:
    case 5:
    case 6:
      error = file.file.open(name, host::Access::ReadWrite, host::Disposition::CreateAlways);
      break;
    case 2:
      error = file.file.open(name, host::Access::ReadWrite, host::Disposition::OpenExisting);
      break;
    default:
      break;  // bound only
  }
  if (error == host::kErrFileNotFound && mode == 1) error = 1;
  state.lastFileError = asCode(error);
  return state.lastFileError == 0;
}

}  // namespace kv
