// The wizard's file search and file lists.
//
// A FileSearch finds the files matching a file spec: a folder, a name or wildcard pattern,
// a ";"-separated list of patterns, or "<"/"^" and the name of a list file naming several
// file specs. buildFileList collects what it finds into a singly linked list of FileEntry,
// sorted (folders first, then folder, then name, ignoring case) and free of duplicates within
// each file spec.
//
// Ownership: a list is owned through its first entry (FileList); each entry owns the next.
// Entries found in one folder share one folder node, a FileEntry of kind 3 that counts its
// references in refCount and is freed when the last FolderRef to it goes away. Freeing a list
// of any length does not recurse.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/bounded_string.h"
#include "foundation/syst.h"
#include "host/file_time.h"
#include "host/files.h"

namespace kv {

struct FileEntry;

// One counted reference to a folder node.
class FolderRef {
 public:
  FolderRef() = default;
  // A new folder node for `folder`, held by this reference alone (refCount 1).
  static FolderRef create(std::string_view folder);
  FolderRef(const FolderRef& other);
  FolderRef& operator=(const FolderRef& other);
  FolderRef(FolderRef&& other) noexcept;
  FolderRef& operator=(FolderRef&& other) noexcept;
  ~FolderRef() { release(); }

  // Drops this reference; the node is freed when it was the last one.
  void release();
  FileEntry* get() const { return node_; }
  FileEntry* operator->() const { return node_; }
  explicit operator bool() const { return node_ != nullptr; }

 private:
  FileEntry* node_ = nullptr;
};

enum : uint8_t {
  kEntryFile = 1,
  kEntryFolderNode = 3,
};

enum : uint8_t {
  kFlagAlways = 0x80,
  kFlagReadOnly = 0x40,
  kFlagHiddenOrSystem = 0x20,  // hidden, system or volume label; only when not a directory
  kFlagDirectory = 0x10,
  kFlagRunEnd = 0x01,  // used only while sorting
};

struct FileEntry {
  FileEntry() = default;
  FileEntry(const FileEntry&) = delete;
  FileEntry& operator=(const FileEntry&) = delete;
  ~FileEntry();

  std::unique_ptr<FileEntry> next;
  FolderRef folder;      // the folder node of the folder the entry was found in
  int32_t refCount = 0;  // folder nodes only
  uint8_t kind = kEntryFile;
  uint8_t flags = kFlagAlways;
  ShortString name;  // file name; for a folder node the folder path
};

using FileList = std::unique_ptr<FileEntry>;

// Attribute bits that initSearch excludes: hidden, system, volume label, directory.
constexpr uint16_t kDefaultExcludedAttributes = 30;

struct FileSearch {
  FileSearch() = default;
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  uint16_t excludedAttributes = 0;  // a found file with any of these bits is skipped
  FolderRef folderNode;
  ShortString folder;       // folder searched
  ShortString spec;         // name or pattern searched in folder; never empty after parsing
  ShortString patternList;  // upper-case patterns separated by ";", or empty
  host::FindHandle findHandle;
  // Found data of the file last accepted.
  host::FileTime creationTime = 0;
  host::FileTime lastAccessTime = 0;
  host::FileTime lastWriteTime = 0;
  uint32_t sizeHigh = 0;
  uint32_t sizeLow = 0;
  uint16_t attributes = 0;
  BoundedString<12> shortName;  // the first 12 bytes of the name when the system has none
  ShortString name;
};

// Sort keys, applied in this order.
enum : unsigned {
  kSortDirectoriesFirst = 1,
  kSortByFolder = 2,
  kSortByName = 4,
  kSortAll = kSortDirectoriesFirst | kSortByFolder | kSortByName,
};

// Clears the record, excludes kDefaultExcludedAttributes, stores folder and spec and parses them.
void initSearch(FileErrorState& state, FileSearch& search, std::string_view folder,
                std::string_view spec);
// Looks for the first entry matching folder + name (no attribute excluded, "." and ".." never);
// on success the found data describes it. The search is closed again.
bool findFile(FileErrorState& state, FileSearch& search, std::string_view folder,
              std::string_view name);
// Replaces `list` by the entries found: 0 = none, 1 = some file spec matched nothing,
// 2 = every file spec matched. Only options 0 is defined (the wizard's only use); other
// values behave like it.
int buildFileList(FileErrorState& state, FileList& list, FileSearch& search, int options);
// The entry's folder path, or empty.
ShortString entryFolder(const FileEntry& entry);
// Unlinks and frees the first entry.
void freeEntry(FileList& list);
void freeFileList(FileList& list);

// The steps inside.
void parseSpec(FileErrorState& state, FileSearch& search, bool quoted);
bool findFirst(FileErrorState& state, FileSearch& search);
bool findNext(FileErrorState& state, FileSearch& search);
void findClose(FileSearch& search);
bool acceptFound(const FileSearch& search);
// A new, sorted list of the files that `search` finds in its folder. True when any was found.
bool collectFolder(FileErrorState& state, FileList& list, const FileSearch& search, unsigned keys);
void sortEntries(FileList& list, unsigned keys);
// The token at `pos` (0-based; moved past it): spaces skipped; quoted by " or ' up to the
// matching quote, a doubled quote standing for one; else up to the next space or the line's end.
ShortString readToken(std::string_view line, size_t& pos, bool* quoted = nullptr);

}  // namespace kv
