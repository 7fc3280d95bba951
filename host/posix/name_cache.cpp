#include "host/posix/name_cache.h"

#include <dirent.h>

#include <mutex>
#include <unordered_map>

#include "host/ascii_text.h"
#include "host/paths.h"
#include "host/posix/host_io.h"
#include "host/syscalls.h"

namespace host {
namespace posix {
namespace {

// Folders cached at once; past this the cache starts afresh.
constexpr size_t kMaxFolders = 256;

struct Listing {
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime {};
  std::unordered_map<std::string, std::string> byFoldedName;
};

struct NameCache {
  std::mutex mutex;
  std::unordered_map<std::string, Listing> folders;
};

NameCache& cache() {
  static NameCache c;
  return c;
}

bool keyMatches(const Listing& l, const struct stat& st) {
  return l.dev == st.st_dev && l.ino == st.st_ino && l.mtime.tv_sec == st.st_mtim.tv_sec &&
         l.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

void setKey(Listing& l, const struct stat& st) {
  l.dev = st.st_dev;
  l.ino = st.st_ino;
  l.mtime = st.st_mtim;
}

void addName(Listing& l, const std::string& name) {
  auto [it, inserted] = l.byFoldedName.try_emplace(foldAscii(name), name);
  if (!inserted && name < it->second) it->second = name;
}

// Reads the folder. The key is the stat taken before the scan, so a change during the scan
// shows as a new modification time next time.
bool scan(const std::string& folder, const struct stat& st, Listing& out) {
  DIR* dir = syscalls().opendir(folder.c_str());
  if (!dir) return false;
  out.byFoldedName.clear();
  setKey(out, st);
  while (struct dirent* e = syscalls().readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") addName(out, name);
  }
  syscalls().closedir(dir);
  return true;
}

// After our own change to `folder`: keep a listing that was current, moved to the new key.
template <typename Change>
void updateAfterChange(const std::string& folder, Change change) {
  NameCache& c = cache();
  std::lock_guard lock(c.mutex);
  auto it = c.folders.find(folder);
  if (it == c.folders.end()) return;
  struct stat st;
  if (!statPath(folder, st)) {
    c.folders.erase(it);
    return;
  }
  change(it->second);
  setKey(it->second, st);
}

}  // namespace

std::optional<std::string> findNameIgnoringCase(const std::string& folder,
                                                const struct stat& folderStat,
                                                const std::string& name) {
  NameCache& c = cache();
  std::lock_guard lock(c.mutex);
  auto it = c.folders.find(folder);
  if (it == c.folders.end() || !keyMatches(it->second, folderStat)) {
    if (c.folders.size() >= kMaxFolders) c.folders.clear();
    Listing fresh;
    if (!scan(folder, folderStat, fresh)) return std::nullopt;
    it = c.folders.insert_or_assign(folder, std::move(fresh)).first;
  }
  auto found = it->second.byFoldedName.find(foldAscii(name));
  if (found == it->second.byFoldedName.end()) return std::nullopt;
  return found->second;
}

void noteNameAdded(const std::string& folder, const std::string& name) {
  updateAfterChange(folder, [&](Listing& l) { addName(l, name); });
}

// A removal drops the folder's listing: another name differing only in case may remain, and
// the listing cannot tell without a rescan. Lookups of existing names never need it anyway.
void noteNameRemoved(const std::string& folder, const std::string& /*name*/) {
  NameCache& c = cache();
  std::lock_guard lock(c.mutex);
  c.folders.erase(folder);
}

}  // namespace posix

void clearNameCache() {
  posix::NameCache& c = posix::cache();
  std::lock_guard lock(c.mutex);
  c.folders.clear();
}

}  // namespace host
