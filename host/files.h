// Files, folders, attributes and times with Windows semantics. Every call returns a Windows
// error code (0 = success) and also records it with setLastError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_time.h"
#include "host/win_error.h"

namespace host {

enum : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolumeLabel = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
  kInvalidAttributes = 0xFFFFFFFFu,
};

enum class Access { Read, Write, ReadWrite };
enum class Disposition {
  OpenExisting,  // fails with 2 when missing
  CreateNew,     // fails with 80 when present
  CreateAlways,  // creates or truncates
  OpenAlways,    // opens or creates
};

class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  WinError open(std::string_view winPath, Access access, Disposition disposition);
  bool isOpen() const { return fd_ >= 0; }
  // Reads up to `size` bytes; `got` < `size` only at the end of the file.
  WinError read(void* buffer, size_t size, size_t& got);
  WinError write(const void* buffer, size_t size);
  WinError seek(int64_t position);  // from the start
  WinError seekToEnd();
  WinError position(int64_t& position) const;
  WinError size(int64_t& size) const;
  WinError truncateHere();
  WinError flush();
  // Sets any of the three times of the open file (nullptr leaves one as it is).
  WinError setTimes(const FileTime* creation, const FileTime* lastAccess,
                    const FileTime* lastWrite);
  WinError close();

  // The host path the file was opened under (for messages and tests).
  const std::string& hostPath() const { return hostPath_; }

 private:
  int fd_ = -1;
  std::string hostPath_;
};

// Data of one found file, as a directory search reports it.
struct FindData {
  uint32_t attributes = 0;
  FileTime creationTime = 0;
  FileTime lastAccessTime = 0;
  FileTime lastWriteTime = 0;
  uint64_t size = 0;
  std::string name;       // ANSI
  std::string shortName;  // empty: this host has no short names
};

// A directory search: "folder\pattern" with the file system's wildcard rule ("*.*" matches every
// name, "*" and "?", ignoring case). "." and ".." are reported for folders other than a root, as
// Windows does. first() fails with 2 when nothing matches, 3 when the folder is missing.
class FindHandle {
 public:
  FindHandle() = default;
  ~FindHandle();
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  WinError first(std::string_view winPattern, FindData& data);
  WinError next(FindData& data);  // 18 at the end
  void close();
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
  std::vector<FindData> found_;  // matches, taken when the search opens
  size_t index_ = 0;
};

WinError createFolder(std::string_view winPath);  // 183 when it exists
WinError removeFolder(std::string_view winPath);
WinError deleteFile(std::string_view winPath);
WinError moveFile(std::string_view from, std::string_view to);  // replaces an existing target
WinError copyFile(std::string_view from, std::string_view to, bool failIfExists);

// Attributes: read-only <-> no owner write permission; directory from the file type; hidden also
// for names beginning with "."; archive, system and hidden kept in an extended attribute when the
// file system allows it. Setting ignores the directory bit.
WinError getAttributes(std::string_view winPath, uint32_t& attributes);
WinError setAttributes(std::string_view winPath, uint32_t attributes);
WinError getFileInfo(std::string_view winPath, FindData& data);
WinError setFileTimes(std::string_view winPath, const FileTime* creation,
                      const FileTime* lastAccess, const FileTime* lastWrite);

}  // namespace host
