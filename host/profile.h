// Profile (INI) files with the semantics of the Windows profile services.
//
// Section and key names match ignoring case, the first occurrence wins, spaces around keys and
// values are trimmed, and one pair of surrounding quotes is removed from a value on reading.
// Writing keeps comments and other lines; a missing key is appended to its section, a missing
// section to the file; writing no value deletes the key. A missing file reads as empty and is
// created on writing. Every write is atomic (temporary file, fsync, rename) under an advisory lock
// on "<name>.lock", re-reading the file inside the lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/win_error.h"

namespace host {

// WIN.INI: win.ini in the host folder.
std::string readWinIniString(std::string_view section, std::string_view key);
WinError writeWinIniString(std::string_view section, std::string_view key,
                           std::optional<std::string_view> value);

// Any other profile file, named by its Windows path.
std::string readProfileString(std::string_view winPath, std::string_view section,
                              std::string_view key);
WinError writeProfileString(std::string_view winPath, std::string_view section,
                            std::string_view key, std::optional<std::string_view> value);

// Nothing is cached, so a flush has nothing to do; kept so callers can say what they mean.
inline void flushProfiles() {}

// The pure text transformations under the file calls, exposed for tests and fuzzing.
std::string profileLookup(std::string_view text, std::string_view section, std::string_view key);
std::string profileUpdate(std::string_view text, std::string_view section, std::string_view key,
                          std::optional<std::string_view> value);

}  // namespace host
