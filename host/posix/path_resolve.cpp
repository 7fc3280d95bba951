// Resolving Windows paths on the host file system. The exact name is tried first with one
// stat of the whole path; only a miss looks at the parent folder's cached listing, and only a
// miss there walks the path component by component.
#include <limits.h>

#include <cerrno>

#include "host/ascii_text.h"
#include "host/path_syntax.h"
#include "host/paths.h"
#include "host/posix/host_io.h"
#include "host/posix/name_cache.h"
#include "host/posix/resolve.h"
#include "host/syscalls.h"

namespace host {
namespace posix {
namespace {

constexpr size_t kMaxNameBytes = 255;

std::string joinAll(const std::string& root, const std::vector<std::string>& names, size_t n) {
  std::string out = root == "/" ? "" : root;
  for (size_t i = 0; i < n; ++i) {
    out += '/';
    out += names[i];
  }
  return out.empty() ? "/" : out;
}

// Looks `name` up in `folder` (stat `folderSt`): exact first, then ignoring case. Sets `found`
// to the name on disk and `st` to its stat; false when neither exists. `err` is the errno of
// the exact stat.
bool lookUp(const std::string& folder, const struct stat& folderSt, const std::string& name,
            std::string& found, struct stat& st, int& err) {
  err = 0;
  if (syscalls().stat(joinHost(folder, name).c_str(), &st) == 0) {
    found = name;
    return true;
  }
  err = errno;
  if (err != ENOENT || !S_ISDIR(folderSt.st_mode)) return false;
  std::optional<std::string> other = findNameIgnoringCase(folder, folderSt, name);
  if (!other || syscalls().stat(joinHost(folder, *other).c_str(), &st) != 0) return false;
  found = *other;
  return true;
}

// The component-by-component walk from the drive root.
void walk(Resolved& r, const struct stat& rootSt, bool requireParent) {
  std::string current = r.root;
  struct stat currentSt = rootSt;
  bool existing = true;
  const size_t n = r.givenNames.size();
  r.hostNames.clear();
  for (size_t i = 0; i < n; ++i) {
    const std::string& given = r.givenNames[i];
    if (i + 1 == n) r.parentExists = existing && S_ISDIR(currentSt.st_mode);
    std::string name = given;
    struct stat st {};
    int err = 0;
    if (existing && S_ISDIR(currentSt.st_mode) &&
        lookUp(current, currentSt, given, name, st, err)) {
      currentSt = st;
    } else if (existing && err != 0 && err != ENOENT && err != ENOTDIR) {
      // Cannot tell (no search permission, ...): keep the name; the operation itself will
      // report the real error.
      currentSt = {};
      currentSt.st_mode = S_IFDIR;
      if (i + 1 == n) r.parentExists = true;
      existing = i + 1 < n;
    } else {
      existing = false;
    }
    current = joinHost(current, name);
    r.hostNames.push_back(name);
    if (!existing && i + 1 < n && requireParent) {
      r.error = kErrPathNotFound;
      return;
    }
  }
  if (requireParent && !r.parentExists) {
    r.error = kErrPathNotFound;  // the last component's folder is missing or is a file
    return;
  }
  r.hostPath = n == 0 ? r.root : current;
  r.exists = existing;
  if (r.exists) r.st = currentSt;
}

}  // namespace

Resolved resolveWindowsPath(std::string_view winPath, bool forCreate, bool requireParent) {
  Resolved r;
  ParsedPath parsed = parseWindowsPath(winPath, currentDrive(), currentFolderOfDrive);
  if (parsed.error) {
    r.error = parsed.error;
    return r;
  }
  r.drive = parsed.drive;
  std::optional<std::string> root = driveRoot(parsed.drive);
  if (!root) {
    r.error = kErrPathNotFound;
    return r;
  }
  r.root = *root;
  for (const std::string& comp : parsed.components) {
    if (forCreate && !validNameToCreate(comp)) {
      r.error = kErrInvalidName;
      return r;
    }
    r.givenNames.push_back(ansiToUtf8(comp));
    if (r.givenNames.back().size() > kMaxNameBytes) {
      r.error = kErrFilenameTooLong;
      return r;
    }
  }
  const size_t n = r.givenNames.size();
  std::string full = joinAll(r.root, r.givenNames, n);
  if (full.size() >= PATH_MAX) {
    r.error = kErrFilenameTooLong;
    return r;
  }
  struct stat rootSt;
  if (!statPath(r.root, rootSt)) {
    r.error = kErrNotReady;  // a mapped drive whose folder is absent: no medium
    return r;
  }
  // The common cases first: the whole path as given, then its parent as given.
  if (n == 0 || statPath(full, r.st)) {
    r.hostPath = full;
    r.hostNames = r.givenNames;
    r.exists = true;
    r.parentExists = true;
    if (n == 0) r.st = rootSt;
    return r;
  }
  std::string parent = joinAll(r.root, r.givenNames, n - 1);
  struct stat parentSt;
  if (statPath(parent, parentSt) && S_ISDIR(parentSt.st_mode)) {
    r.hostNames = r.givenNames;
    r.parentExists = true;
    std::string name;
    int err;
    r.exists = lookUp(parent, parentSt, r.givenNames.back(), name, r.st, err);
    if (r.exists) r.hostNames.back() = name;
    r.hostPath = joinHost(parent, r.hostNames.back());
    return r;
  }
  walk(r, rootSt, requireParent);
  return r;
}

std::string windowsPathOf(const Resolved& r) {
  std::vector<std::string> names;
  for (const std::string& n : r.hostNames) names.push_back(utf8ToAnsi(n));
  return joinWindowsPath(r.drive, names);
}

}  // namespace posix

WinError resolvePath(std::string_view winPath, std::string& hostPath, bool forCreate,
                     bool requireParent) {
  posix::Resolved r = posix::resolveWindowsPath(winPath, forCreate, requireParent);
  hostPath = r.error ? std::string() : r.hostPath;
  return posix::record(r.error);
}

WinError shortPathName(std::string_view winPath, std::string& shortPath) {
  posix::Resolved r = posix::resolveWindowsPath(winPath, false, true);
  shortPath.clear();
  if (r.error) return posix::record(r.error);
  if (!r.exists) return posix::record(r.parentExists ? kErrFileNotFound : kErrPathNotFound);
  shortPath = std::string(untilNul(winPath));
  return posix::record(kErrSuccess);
}

}  // namespace host
