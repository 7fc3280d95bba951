// The component walk shared by fullPath and canonicalPath (internal to the foundation).
#pragma once

#include <string>
#include <string_view>

#include "foundation/bounded_string.h"

namespace kv {

// Appends `rest` to `start` one character at a time (upper-cased when asked), never growing past
// 255 bytes (further characters overwrite the last one), and resolves components as they end:
// a "." component is dropped when its "\" arrives; the second dot of a ".." component goes back
// to the previous "\" (never before the first "\" of the path), and every further dot in a row
// goes back once more. At the end a final "." is removed, and with it a "\" before it, except
// that a drive root written with a final dot ("C:\.") stays as it is.
ShortString resolveComponents(std::string start, std::string_view rest, bool upperCase);

// The drive letter of a current-folder text, or 'C' when the text holds none.
char driveOfFolder(std::string_view folder);

}  // namespace kv
