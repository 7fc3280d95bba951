// fileman: paths, folders, attributes, file times, drive types and the date texts of listings.
// The wizard's file lists (FileSearch, FileEntry) are in file_list.h, included here.
//
// Operations report through their result (a boolean or an empty text) and leave the outcome in
// FileErrorState::lastFileError (syst.h): 0 success, 1 path too long (255 bytes or more), else
// the system error code. Nothing here throws.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/bounded_string.h"
#include "foundation/file_list.h"
#include "foundation/syst.h"
#include "host/file_time.h"
#include "host/files.h"

namespace kv {

// A joined path: the folder and the name may each be 255 bytes.
using JoinedPath = BoundedString<511>;

// Folder and name with one "\" between them; the name alone when it starts with "\" or "/" or
// holds ":". A final "\" is removed.
JoinedPath joinPath(std::string_view folder, std::string_view name);

// Creates every missing folder of `path`, from the deepest existing one downwards.
bool ensureFolder(FileErrorState& state, std::string_view path);
bool createFolder(FileErrorState& state, std::string_view path);
// The attributes of joinPath(folder, name); all bits set on failure.
uint32_t getAttributes(FileErrorState& state, std::string_view folder, std::string_view name);
bool setAttributes(FileErrorState& state, std::string_view folder, std::string_view name,
                   uint32_t attributes);
// Has the directory bit and not the volume-label bit.
bool isFolder(FileErrorState& state, std::string_view path);

// The current folder of a drive letter (a space: the current drive), ending with "\"; empty on
// failure. The process's current folder is the same afterwards.
ShortString currentFolder(FileErrorState& state, char drive);
// The absolute form of a file spec: surrounding quotes dropped, "." and ".." resolved,
// at most 255 bytes. Sets lastFileError to 0 first.
ShortString fullPath(FileErrorState& state, std::string_view spec);
bool changeFolder(FileErrorState& state, std::string_view path);
// Sets only the last-write time of an open file; a failure is recorded, success is not.
bool setWriteTime(FileErrorState& state, host::File& file, host::FileTime time);

// Drive types as the programs use them.
enum : int {
  kDriveUnknown = 0,
  kDriveRemovable = 1,
  kDriveFixed = 2,  // also a RAM disk
  kDriveRemote = 4,
  kDriveCdRom = 5,
};
int driveType(char letter);

// Date and time texts of listings and the log. The short date format and the separators are
// fetched once per run; resetDateFormat() makes the next call fetch them again (for tests).
BoundedString<12> formatDate(const host::SystemTime& time);
ShortString formatTime(const host::SystemTime& time);
void resetDateFormat();

struct CalendarDate {
  int32_t day = 0;
  int32_t month = 0;
  int32_t year = 0;
};
// Day 1 is 1 March 1956; a leap day every fourth year (day 0 is 29 February 1956).
CalendarDate dayNumberToDate(int32_t dayNumber);

}  // namespace kv
