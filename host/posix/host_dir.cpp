// The host folder and host.ini. host.ini is read again whenever it changes on disk (checked
// with one stat per call), so tests and users can edit it while a program runs.
#include "host/host_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "host/posix/host_io.h"
#include "host/profile.h"

namespace host {
namespace {

// The host.ini text with the path and stat it was read under; the mutex guards every field because
// hostIniText can run on several threads.
struct HostIniCache {
  std::mutex mutex;
  std::string path;
  bool present = false;
  struct stat st {};
  std::string text;
};

HostIniCache& hostIniCache() {
  static HostIniCache cache;
  return cache;
}

// Besides device and inode, size and modification time are compared, so a file edited in place
// still counts as changed.
bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// A lone "/" is kept; "/x//" becomes "/x".
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string hostDir() {
  if (const char* dir = std::getenv("KV_HOST_DIR"); dir && *dir) return withoutTrailingSlashes(dir);
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return withoutTrailingSlashes(std::string(xdg) + "/kestrova");
  return homeFolder() + "/.config/kestrova";
}

std::string hostIniText() {
  HostIniCache& cache = hostIniCache();
  std::string path = hostDir() + "/host.ini";
  std::lock_guard lock(cache.mutex);
  struct stat st {};
  bool present = posix::statPath(path, st);
  // The file is read again when the host folder moved (its environment variable changed), when
  // host.ini appeared or vanished, or when its stat differs. A failed read leaves empty text
  // cached until the stat changes.
  if (path != cache.path || present != cache.present || (present && !sameFile(st, cache.st))) {
    cache.path = path;
    cache.present = present;
    cache.st = st;
    cache.text.clear();
    if (present) posix::readWholeFile(path, cache.text);
  }
  // A copy is returned so the caller uses it after the lock is released.
  return cache.text;
}

std::string hostSetting(std::string_view section, std::string_view key) {
  return profileLookup(hostIniText(), section, key);
}

}  // namespace host
