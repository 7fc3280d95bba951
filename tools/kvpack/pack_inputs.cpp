/*
 * Turns command-line path arguments into the list of files to pack, each with its source path,
 * full name and entry name. collectInputs runs one InputWalk over the arguments in order. The walk
 * appends to the caller's items and, at the first problem, fills the caller's error and stops,
 * leaving the items already added in place. Folders are expanded recursively with their children
 * sorted by name, and a file that resolves to the same host path as the archive being written is
 * skipped silently.
 */
#include "tools/kvpack/pack_inputs.h"

#include <algorithm>

#include "host/files.h"
#include "host/paths.h"

namespace kvpack {

namespace {

// Lets "/" be used as a separator too.
std::string withBackslashes(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // No separator is added after a trailing backslash or a drive colon, so "C:" and "a" give "C:a".
  if (folder.back() == '\\' || folder.back() == ':') return folder + name;
  return folder + "\\" + name;
}

// Full names always use a single backslash. An empty folder name (as for ".") yields the bare
// name.
std::string joinStored(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

class InputWalk {
 public:
  InputWalk(const std::string& excludedPath, std::vector<PackItem>& items, InputError& error)
      : items_(items), error_(error) {
    // When the archive's path cannot be resolved, nothing is excluded.
    if (host::resolvePath(excludedPath, excludedHost_) != 0) excludedHost_.clear();
  }

  bool addArgument(const std::string& argument) {
    std::string path = withBackslashes(argument);
    host::FindData data;
    if (host::WinError code = host::getFileInfo(path, data); code != 0)
      return fail(argument, host::systemMessageText(code));
    std::string stored = storedNameOf(path);
    if (data.attributes & host::kAttrDirectory) return addFolder(path, stored);
    if (stored.empty()) return fail(argument, "not a file name");
    return addFile(path, stored, data);
  }

 private:
  bool fail(const std::string& path, const std::string& message) {
    error_ = {path, message};
    return false;
  }

  // Compares resolved host paths, so different spellings of the archive's path are still
  // recognised.
  bool isExcluded(const std::string& path) const {
    std::string host;
    return !excludedHost_.empty() && host::resolvePath(path, host) == 0 && host == excludedHost_;
  }

  bool addFile(const std::string& path, const std::string& stored, const host::FindData& data) {
    if (isExcluded(path)) return true;
    // With no backslash, find_last_of returns npos, and npos + 1 wraps to 0, so the whole stored
    // name is used.
    std::string entryName = stored.substr(stored.find_last_of('\\') + 1);
    if (entryName == "...")  // the name of a continuation record
      return fail(path, "a file named ... cannot be packed");
    if (entryName.size() > kMaxEntryNameBytes) return fail(path, "file name longer than 31 bytes");
    if (stored.size() > kMaxFullNameBytes) return fail(path, "stored name longer than 255 bytes");
    // The checks run in this order, and only the first failing one is reported.
    if (data.size > kMaxEntrySize) return fail(path, "file larger than 2147483647 bytes");
    items_.push_back({path, stored, entryName, data.size, data.lastWriteTime, data.attributes});
    return true;
  }

  // Files and subfolders in byte order of their names, so archives come out the same every time.
  bool addFolder(const std::string& path, const std::string& stored) {
    // A root argument such as "." has an empty full name and passes this check.
    if (stored.size() > kMaxFullNameBytes) return fail(path, "stored name longer than 255 bytes");
    std::vector<host::FindData> found;
    host::FindHandle search;
    host::FindData data;
    host::WinError code = search.first(joinPath(path, "*.*"), data);
    while (code == 0) {
      if (data.name != "." && data.name != "..") found.push_back(data);
      code = search.next(data);
    }
    search.close();
    // A search that ends with no more files, or finds nothing in an empty folder, is normal; any
    // other code fails the walk.
    if (code != host::kErrNoMoreFiles && code != host::kErrFileNotFound)
      return fail(path, host::systemMessageText(code));
    std::sort(found.begin(), found.end(),
              [](const host::FindData& a, const host::FindData& b) { return a.name < b.name; });
    for (const host::FindData& child : found) {
      std::string childPath = joinPath(path, child.name);
      std::string childStored = joinStored(stored, child.name);
      bool ok = (child.attributes & host::kAttrDirectory) ? addFolder(childPath, childStored)
                                                          : addFile(childPath, childStored, child);
      // One failure ends the whole walk, including the parent folders.
      if (!ok) return false;
    }
    return true;
  }

  std::vector<PackItem>& items_;
  InputError& error_;
  std::string excludedHost_;
};

}  // namespace

std::string storedNameOf(const std::string& argument) {
  std::string path = withBackslashes(argument);
  // Removes a drive prefix such as "C:".
  if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);
  std::string stored;
  size_t start = 0;
  // Using <= also processes the part after the last backslash. For example, "../x/a.txt" splits
  // into "..", "x" and "a.txt" and gives "x\a.txt". Empty parts from leading or doubled
  // backslashes are dropped. ".." never removes an earlier part, so "a/../b" gives "a\b".
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") stored = joinStored(stored, part);
    start = end + 1;
  }
  return stored;
}

bool collectInputs(const std::vector<std::string>& arguments, const std::string& excludedPath,
                   std::vector<PackItem>& items, InputError& error) {
  InputWalk walk(excludedPath, items, error);
  for (const std::string& argument : arguments)
    if (!walk.addArgument(argument)) return false;
  return true;
}

}  // namespace kvpack
