/*
 * Builds the drive letter map from host.ini [drives] and uses it both ways: `driveRoot` gives one
 * letter's host folder, `toWindowsPath` turns a host path into a Windows path, and `driveTypeOf`
 * reports a letter's type from [drive types]. Each of these calls `driveTable` again, which reads
 * the host.ini text and builds all 26 entries at once, so no table is kept between calls.
 * `toWindowsPath` makes the host path absolute and tidy first, then picks the longest mapped root
 * that holds it.
 */
#include "host/posix/drive_map.h"

#include <cstdlib>

#include "host/ascii_text.h"
#include "host/host_dir.h"
#include "host/paths.h"
#include "host/posix/host_io.h"
#include "host/profile.h"
#include "host/syscalls.h"

namespace host {
namespace posix {
namespace {

// A [drives] value: an absolute host folder, or "~/..." below $HOME. Anything else is ignored.
std::optional<std::string> rootFromSetting(std::string value) {
  // "~" alone or "~/..." is taken below $HOME, so "~/data" with HOME=/home/me becomes
  // "/home/me/data"; with no HOME the letter stays unmapped.
  if (value.rfind("~/", 0) == 0 || value == "~") {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::nullopt;
    value = std::string(home) + value.substr(1);
  }
  // Relative values are ignored, and trailing slashes are trimmed so that "/srv/c//" becomes
  // "/srv/c" while "/" stays "/".
  if (value.empty() || value[0] != '/') return std::nullopt;
  while (value.size() > 1 && value.back() == '/') value.pop_back();
  return value;
}

// Whether `root` is `path` or a folder above it.
bool rootHolds(const std::string& root, const std::string& path) {
  // The root "/" holds every absolute path.
  if (root == "/") return true;
  // The prefix must end at a component boundary: "/srv/c" holds "/srv/c" and "/srv/c/x" but not
  // "/srv/cd".
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// An absolute host path with "//", "/." and "/.." taken out.
std::string normalisedHostPath(std::string_view path) {
  std::string absolute;
  // A relative path is joined to the working folder; if getcwd fails the result is empty, and
  // `toWindowsPath` then gives an empty text.
  if (path.empty() || path[0] != '/') {
    char buf[4096];
    if (!syscalls().getcwd(buf, sizeof buf)) return {};
    absolute = buf;
    absolute += '/';
  }
  absolute += path;
  std::string out;
  size_t pos = 0;
  while (pos < absolute.size()) {
    size_t end = absolute.find('/', pos);
    if (end == std::string::npos) end = absolute.size();
    std::string_view comp(absolute.data() + pos, end - pos);
    pos = end + 1;
    // The tidying is textual and follows no links: "/a//b/./../c" becomes "/a/c", and ".." at the
    // top stays at "/".
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      size_t slash = out.find_last_of('/');
      out.resize(slash == std::string::npos ? 0 : slash);
      continue;
    }
    out += '/';
    out += comp;
  }
  return out.empty() ? "/" : out;
}

}  // namespace

DriveTable driveTable() {
  std::string ini = hostIniText();
  DriveTable table;
  // A letter with no key, or a value that is neither absolute nor "~", is left unmapped.
  for (int i = 0; i < 26; ++i)
    table[i] = rootFromSetting(profileLookup(ini, "drives", std::string(1, char('A' + i))));
  // C: stays "/" unless [drives] names it; "C=" with no value unmaps it. Deleting the key
  // changes the text exactly when the key is there.
  bool cNamed = profileUpdate(ini, "drives", "C", std::nullopt) != ini;
  if (!table[2] && !cNamed) table[2] = "/";
  return table;
}

}  // namespace posix

std::optional<std::string> driveRoot(char letter) {
  letter = foldAscii(letter);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return posix::driveTable()[letter - 'A'];
}

std::string toWindowsPath(std::string_view hostPath) {
  if (hostPath.empty()) return {};
  std::string path = posix::normalisedHostPath(hostPath);
  if (path.empty()) return {};
  posix::DriveTable table = posix::driveTable();
  int best = -1;
  for (int i = 0; i < 26; ++i) {
    if (!table[i] || !posix::rootHolds(*table[i], path)) continue;
    // "/" counts as length 0, so any other root that holds the path beats it, and because the test
    // is strict an equal length keeps the earlier letter; with C="/" and D="/srv/d", "/srv/d/x"
    // goes to D.
    size_t len = *table[i] == "/" ? 0 : table[i]->size();
    size_t bestLen = best < 0 ? 0 : (*table[best] == "/" ? 0 : table[best]->size());
    if (best < 0 || len > bestLen) best = i;
  }
  if (best < 0) return {};
  size_t rootLen = *table[best] == "/" ? 0 : table[best]->size();
  // With D="/srv/d", "/srv/d/x" leaves "/x" and gives "D:\x", and the root itself gives "D:\";
  // with the root "/" the whole path remains, so "/home/me" gives "C:\home\me".
  std::string rest = path.substr(rootLen);
  std::string out{static_cast<char>('A' + best), ':'};
  if (rest.empty()) rest = "/";
  for (char& c : rest)
    if (c == '/') c = '\\';
  // Only the path part goes through the code page; the letter and colon are ASCII.
  return out + utf8ToAnsi(rest);
}

unsigned driveTypeOf(std::string_view root) {
  // Accepts "C", "C:" or "C:\"; any second character other than ':' gives 0.
  if (root.empty() || (root.size() >= 2 && root[1] != ':')) return 0;
  char letter = foldAscii(root[0]);
  if (letter < 'A' || letter > 'Z') return 0;
  if (!driveRoot(letter)) return 1;  // no root folder: the letter is not mapped
  // An empty value or "FIXED" gives 3, and a type name not listed below gives 0.
  std::string type = foldAscii(trimBlanks(hostSetting("drive types", std::string(1, letter))));
  if (type.empty() || type == "FIXED") return 3;
  if (type == "REMOVABLE" || type == "FLOPPY" || type == "DISKETTE") return 2;
  if (type == "REMOTE" || type == "NETWORK") return 4;
  if (type == "CDROM" || type == "CD-ROM" || type == "CD") return 5;
  if (type == "RAMDISK" || type == "RAM") return 6;
  return 0;
}

}  // namespace host
