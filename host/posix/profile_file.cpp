// Profile files on disk: WIN.INI is win.ini in the host folder; any other profile file is the
// file at its Windows path. Reads take the file as it is (a rename never shows half a file);
// writes go through updateTextFile.
#include "host/host_dir.h"
#include "host/posix/atomic_file.h"
#include "host/posix/host_io.h"
#include "host/posix/name_cache.h"
#include "host/posix/resolve.h"
#include "host/profile.h"
#include "host/profile_text.h"

namespace host {
namespace {

using posix::record;

std::string winIniPath() {
  return hostDir() + "/win.ini";
}

std::string lookUpIn(const std::string& hostPath, std::string_view section, std::string_view key) {
  std::string text;
  // A nonzero result from readWholeFile is taken as failure and reads as an empty value, like a
  // missing key.
  if (posix::readWholeFile(hostPath, text)) return {};
  return profileLookup(text, section, key);
}

WinError writeIn(const std::string& hostPath, std::string_view section, std::string_view key,
                 std::optional<std::string_view> value) {
  return posix::updateTextFile(
      hostPath, [&](const std::string& text, bool exists) -> std::optional<std::string> {
        std::string updated = profileUpdate(text, section, key, value);
        // Returning no text means nothing is written. Example: deleting a key from a missing file
        // gives "" from "", so no file is created. Unchanged text in an existing file is not
        // rewritten either.
        if (updated == text && (exists || updated.empty())) return std::nullopt;
        return updated;
      });
}

}  // namespace

std::string readWinIniString(std::string_view section, std::string_view key) {
  return lookUpIn(winIniPath(), section, key);
}

WinError writeWinIniString(std::string_view section, std::string_view key,
                           std::optional<std::string_view> value) {
  if (!validProfileNames(section, key)) return record(kErrInvalidParameter);
  // The host folder is created before the first write of win.ini.
  if (WinError e = posix::makeFolders(hostDir())) return record(e);
  return record(writeIn(winIniPath(), section, key, value));
}

std::string readProfileString(std::string_view winPath, std::string_view section,
                              std::string_view key) {
  // A resolve error or a missing file reads as an empty value.
  posix::Resolved r = posix::resolveWindowsPath(winPath, false, true);
  if (r.error || !r.exists) return {};
  return lookUpIn(r.hostPath, section, key);
}

WinError writeProfileString(std::string_view winPath, std::string_view section,
                            std::string_view key, std::optional<std::string_view> value) {
  if (!validProfileNames(section, key)) return record(kErrInvalidParameter);
  posix::Resolved r = posix::resolveWindowsPath(winPath, true, true);
  if (r.error) return record(r.error);
  // A folder at that path cannot be a profile file.
  if (r.exists && S_ISDIR(r.st.st_mode)) return record(kErrAccessDenied);
  WinError e = writeIn(r.hostPath, section, key, value);
  // A newly created file is entered into the parent folder's cached listing. Later
  // case-insensitive lookups then find it without rescanning the folder.
  if (!e && !r.exists)
    posix::noteNameAdded(posix::parentOf(r.hostPath), posix::lastNameOf(r.hostPath));
  return record(e);
}

}  // namespace host
