// Windows paths over the Linux file system: the drive map, per-drive current folders,
// case-insensitive name lookup and the ANSI code page for names.
//
// A Windows path ("C:\home\me\A.KVZ", "\tmp\x", "sub/file", "D:rel") is turned into a host path
// by `resolvePath`. Components are matched exactly first and then ignoring ASCII case; trailing
// dots and spaces of a component are dropped; a component that does not exist keeps the case given
// (so new names keep their case).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/win_error.h"

namespace host {

// Turns a Windows path into a host path. Errors: 3 for an unmapped drive or a missing folder
// on the way (only when `requireParent`), 53 for a UNC name, 123 for "*" or "?" in a name when
// `forCreate`, 206 for a path the host cannot hold.
WinError resolvePath(std::string_view winPath, std::string& hostPath, bool forCreate = false,
                     bool requireParent = false);

// Host path -> Windows path through the longest drive mapping that prefixes it ("/" -> "\").
// A host path outside every mapping gives an empty text.
std::string toWindowsPath(std::string_view hostPath);

// The current folder as a Windows path ("C:\home\me", a drive root as "C:\").
WinError getCurrentFolder(std::string& winPath);
// Sets the current folder. "X:" alone selects drive X's own current folder (its root when it has
// none yet). Errors: 15 for an unmapped drive letter alone, 3 for a missing folder, 267 when the
// path names a file.
WinError setCurrentFolder(std::string_view winPath);

// The host folder a drive letter maps to, or nothing.
std::optional<std::string> driveRoot(char letter);

// Windows drive types: 0 unknown, 1 no root folder, 2 removable, 3 fixed, 4 remote, 5 CD-ROM,
// 6 RAM disk. Takes a root such as "C:\".
unsigned driveTypeOf(std::string_view root);

// The short (8.3) form of a path: this host has no short names, so the path comes back as it is
// when it exists (error 2/3 otherwise).
WinError shortPathName(std::string_view winPath, std::string& shortPath);

// Converts names between the ANSI code page and the host's UTF-8. A character the code page lacks
// becomes "?".
std::string ansiToUtf8(std::string_view ansi);
std::string utf8ToAnsi(std::string_view utf8);

// Drops cached folder listings; tests that change folders behind the layer's back call it.
void clearNameCache();

// Forgets the current drive and the per-drive current folders; the next call takes them again
// from the process's working folder. For tests that need a fresh start.
void resetCurrentFolders();

}  // namespace host
