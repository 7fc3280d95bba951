// The files that go into an archive, found from the PATH arguments of the command line.
//
// A file argument adds that file; a folder argument adds every file below it, in name order,
// folder by folder. Folders themselves are not stored: kvzip creates the folders of an entry when
// it extracts it.
//
// Each file gets two names. The full name is the path as given, with "\" between its parts and
// without a drive, leading backslashes, "." or ".." parts (docs/manual.txt -> docs\manual.txt,
// ../x/a.txt -> x\a.txt). The entry name, under which kvzip matches and creates the file, is the
// bare file name. Limits: entry names 31 bytes, full names 255 bytes, files 2 GiB - 1 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/file_time.h"
#include "host/win_error.h"

namespace kvpack {

struct PackItem {
  std::string sourcePath;  // Windows path the file is read from
  std::string fullName;    // stored name with its folder path
  std::string entryName;   // bare file name
  uint64_t size = 0;
  host::FileTime writeTime = 0;
  uint32_t attributes = 0;
};

// The largest file an entry can hold: its size is a signed 32-bit number.
constexpr uint64_t kMaxEntrySize = 0x7FFFFFFF;
constexpr size_t kMaxEntryNameBytes = 31;
constexpr size_t kMaxFullNameBytes = 255;

struct InputError {
  std::string path;     // the argument or file concerned
  std::string message;  // what is wrong with it
};

// Collects the files of the arguments (Windows paths, "/" allowed). `excludedPath` (the archive
// being written) is left out wherever it turns up. Stops at the first problem and returns false.
bool collectInputs(const std::vector<std::string>& arguments, const std::string& excludedPath,
                   std::vector<PackItem>& items, InputError& error);

// The full name stored for a path argument ("" for ".", "/" and the like).
std::string storedNameOf(const std::string& argument);

}  // namespace kvpack
