// Internal: the text of a message box as drawn on standard error.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The framed block: a caption row (with the icon's name), the text lines as given (a line
// break only where the text has one), and the buttons. Ends with a line break.
std::string drawBox(std::string_view text, std::string_view caption, unsigned flags,
                    bool actionBox);

}  // namespace host
