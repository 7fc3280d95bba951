// Atomic, locked rewrites of small text files (profile files, registry hives).
//
// The change runs under an exclusive flock on "<file>.lock" beside the file and sees the file
// as it is at that moment (re-read inside the lock), so two processes writing at once lose
// nothing. The new text goes to a temporary file in the same folder, is synced, and is renamed
// over the old one, so a crash leaves either the old or the new file. A symbolic link is
// followed: the file it points to is the one rewritten.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/win_error.h"

namespace host::posix {

// `change` gets the current text (empty when the file is missing) and whether the file exists;
// it returns the new text, or nothing when the file should stay as it is.
using TextChange = std::function<std::optional<std::string>(const std::string& text, bool exists)>;

WinError updateTextFile(const std::string& hostPath, const TextChange& change);

}  // namespace host::posix
