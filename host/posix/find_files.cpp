// Directory search: the whole folder is read when the search opens, matched with the file
// system's wildcard rule, and reported in the order of an NTFS folder ("." and ".." first, then
// names ignoring case).
#include <dirent.h>

#include <algorithm>
#include <cerrno>

#include "host/ascii_text.h"
#include "host/files.h"
#include "host/fs_wildcard.h"
#include "host/path_syntax.h"
#include "host/paths.h"
#include "host/posix/file_info.h"
#include "host/posix/host_io.h"
#include "host/posix/resolve.h"
#include "host/syscalls.h"

namespace host {
namespace {

using posix::record;

struct SplitPattern {
  std::string folder;  // Windows path of the folder ("." for the current one)
  std::string name;    // the last component, wildcards allowed
};

SplitPattern splitPattern(std::string_view pattern) {
  size_t sep = pattern.find_last_of("\\/");
  if (sep != std::string_view::npos) {
    // Keep the separator when it is the root one ("\x", "C:\x").
    bool rootSep = sep == 0 || (sep == 2 && pattern[1] == ':');
    return {std::string(pattern.substr(0, rootSep ? sep + 1 : sep)),
            std::string(pattern.substr(sep + 1))};
  }
  if (pattern.size() >= 2 && pattern[1] == ':')
    return {std::string(pattern.substr(0, 2)), std::string(pattern.substr(2))};
  return {".", std::string(pattern)};
}

bool searchOrder(const FindData& a, const FindData& b) {
  auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
  if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
  std::string fa = foldAscii(a.name), fb = foldAscii(b.name);
  return fa != fb ? fa < fb : a.name < b.name;
}

}  // namespace

FindHandle::~FindHandle() {
  close();
}

void FindHandle::close() {
  open_ = false;
  found_.clear();
  index_ = 0;
}

WinError FindHandle::first(std::string_view winPattern, FindData& data) {
  close();
  std::string_view pattern = untilNul(winPattern);
  if (pattern.size() >= 2 && isPathSeparator(pattern[0]) && isPathSeparator(pattern[1]))
    return record(kErrBadNetPath);
  SplitPattern split = splitPattern(pattern);
  if (split.name.empty()) return record(kErrFileNotFound);
  posix::Resolved folder = posix::resolveWindowsPath(split.folder, false, true);
  if (folder.error) return record(folder.error);
  if (!folder.exists || !S_ISDIR(folder.st.st_mode)) return record(kErrPathNotFound);
  const bool root = folder.hostNames.empty();
  DIR* dir = syscalls().opendir(folder.hostPath.c_str());
  if (!dir) return record(posix::errorFor(errno, folder.hostPath));
  while (struct dirent* e = syscalls().readdir(dir)) {
    std::string name = e->d_name;
    if (root && (name == "." || name == "..")) continue;
    // A Linux name holding a backslash has no Windows form; listed, it would read as a path
    // (a name such as ..\x would even lead out of the folder).
    if (name.find('\\') != std::string::npos) continue;
    FindData d;
    d.name = utf8ToAnsi(name);
    if (!matchesSearchPattern(split.name, d.name)) continue;
    std::string path = posix::joinHost(folder.hostPath, name);
    struct stat st;
    if (syscalls().stat(path.c_str(), &st) != 0 && syscalls().lstat(path.c_str(), &st) != 0)
      continue;  // gone since the listing was read
    found_.push_back(posix::findDataOf(path, st, name));
  }
  syscalls().closedir(dir);
  if (found_.empty()) return record(kErrFileNotFound);
  std::sort(found_.begin(), found_.end(), searchOrder);
  open_ = true;
  index_ = 0;
  return next(data);
}

WinError FindHandle::next(FindData& data) {
  if (!open_) return record(kErrInvalidHandle);
  if (index_ >= found_.size()) return record(kErrNoMoreFiles);
  data = found_[index_++];
  return record(kErrSuccess);
}

}  // namespace host
