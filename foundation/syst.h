// syst: error texts, name helpers, file existence and the numbered open modes.
//
// Program-wide state lives in FileErrorState, which each program's main creates once and passes
// by reference to the file and folder operations (tests create a fresh one per case):
//   lastFileError   outcome of the last file or folder operation: 0 success, 1 empty name (or
//                   path too long), otherwise the system error code; a search's 18 (no more
//                   files) is stored as 2.
//   upperCaseNames  when set, splitPath, fullPath and canonicalPath work on upper-cased names.
//                   It starts set; the extractor clears it at start, the wizard leaves it set.
//
// Names are byte strings of at most 255 bytes. Positions are 1-based, 0 meaning "none".
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/bounded_string.h"
#include "foundation/data_file.h"
#include "foundation/flavour.h"
#include "foundation/text_file.h"

namespace kv {

struct FileErrorState {
  int32_t lastFileError = 0;
  bool upperCaseNames = true;
};

// A file spec split into its parts.
struct PathParts {
  BoundedString<31> drive;   // "C:" or a device with its colon ("LPT1:"); empty when none
  ShortString folder;        // ends with "\" when not empty
  BoundedString<250> name;   // without extension; the wizard cuts it to 63 bytes
  BoundedString<250> ext;    // with its leading "."; the wizard cuts it to 31 bytes
  bool valid = false;        // a usable file spec
  bool hasWildcard = false;  // wildcardPos of the text is above 0
  bool namesFile = false;    // valid, no wildcard, and a name (or a lone device)
};

// --- error text (extractor) ---

// The file of the optional message library, looked for in the program's folder.
inline constexpr std::string_view kMessageLibraryName = "ZIZID32.DLL";

// One-line description of an error code, at most 255 bytes. Asks the message library first
// (see error_text.cpp for its calling convention), then built-in wording and the system's
// message table. Leaves lastFileError as it was (it keeps no state at all).
ShortString errorText(int32_t code, std::string_view context);

// --- text helpers (both programs) ---

ShortString trimSpaces(std::string_view text);  // spaces (0x20 only) at both ends
ShortString trimUpper(std::string_view text);   // trimSpaces, then a-z upper-cased
// First "?" or "*"; a "\\" pair starting at position 2 or later and before it is reported
// instead (its first backslash); 0 when there is neither.
int wildcardPos(std::string_view text);
// wildcardPos above 0, or the text ends with "\".
bool namesSeveral(std::string_view text);
// The name alone when it starts with "\" or "/", holds ":", or the folder is empty; else folder
// and name with one "\" between them. Cut to 255 bytes.
ShortString joinFolderName(std::string_view folder, std::string_view name);

// --- path splitting ---

PathParts splitPath(const FileErrorState& state, std::string_view text, Flavour flavour);
// Drive and folder of splitPath.
ShortString folderOf(const FileErrorState& state, std::string_view path);

// Installer helpers.
ShortString nameAndExt(const FileErrorState& state, std::string_view path);  // at most 94 bytes
// Position of the dot starting the extension: the last dot after the last "\" (the wizard also
// stops at "/"); 0 when there is none.
int extensionPos(std::string_view name, Flavour flavour);
ShortString extensionOf(std::string_view name);     // from the dot to the end, or empty
ShortString extensionUpper(std::string_view name);  // without the dot, upper-cased, or empty
// Absolute path with "." and ".." resolved, from the current folder of the path's drive (which
// may set lastFileError when that drive has none).
ShortString canonicalPath(FileErrorState& state, std::string_view path);

// --- files ---

// Whether a directory search finds the (trimmed) name, folders included. An empty name gives
// false and leaves lastFileError alone; otherwise lastFileError is the search's result.
bool fileExists(FileErrorState& state, std::string_view name);

// Binds `file` to `name` and opens it by mode: 0 read; 1, 3, 5, 6 create (replacing); 2 append;
// 7 append, creating a missing file; 4 and above 7 bind only. An empty name sets lastFileError
// to 1; a missing file in mode 1 too. True when lastFileError is 0.
bool openTextFile(FileErrorState& state, TextFile& file, std::string_view name, int mode);

// Binds `file` to `name` and opens it by mode: 0 read only; 1, 5 create (replacing), read and
// write; 2 open for reading and writing; 3, 6 create, read and write; 4 and above 6 bind only.
// An empty name sets lastFileError to 1; a missing file in mode 1 too. True when lastFileError
// is 0.
bool openDataFile(FileErrorState& state, DataFile& file, std::string_view name, int mode);

}  // namespace kv
