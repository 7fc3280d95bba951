/*
 * Draws a message box as one framed text block for standard error. drawBox builds a title from the
 * icon name and the caption, splits the text into lines, and picks the button row. It then pads
 * every row to the widest of the title, the buttons and the lines so that the borders line up. The
 * helpers keep no state.
 */
#include "host/box_frame.h"

#include <algorithm>
#include <vector>

#include "host/message_box.h"

namespace host {
namespace {

std::string_view iconName(unsigned flags) {
  // The icon lives in bits 4 to 7. A value that matches none of the four icons gives an empty
  // name, so the title then has no bracketed part.
  switch (flags & 0xF0) {
    case kBoxIconError:
      return "Error";
    case kBoxIconQuestion:
      return "Question";
    case kBoxIconWarning:
      return "Warning";
    case kBoxIconInformation:
      return "Information";
    default:
      return "";
  }
}

std::string_view buttonsOf(unsigned flags, bool actionBox) {
  // An action box always shows OK and Cancel, whatever its flags say.
  if (actionBox) return "[ OK ]  [ Cancel ]";
  switch (flags & 0xF) {
    case kBoxOkCancel:
      return "[ OK ]  [ Cancel ]";
    case kBoxYesNo:
      return "[ Yes ]  [ No ]";
    default:
      return "[ OK ]";
  }
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  for (;;) {
    size_t br = text.find_first_of("\r\n", pos);
    if (br == std::string_view::npos) {
      lines.push_back(text.substr(pos));
      return lines;
    }
    lines.push_back(text.substr(pos, br - pos));
    // A CR LF pair counts as one break, so "a\r\nb" gives two lines. A lone CR or LF ends a line
    // by itself. Text that ends in a break yields an empty last row.
    pos = br + (text.compare(br, 2, "\r\n") == 0 ? 2 : 1);
  }
}

}  // namespace

std::string drawBox(std::string_view text, std::string_view caption, unsigned flags,
                    bool actionBox) {
  std::string title;
  if (!iconName(flags).empty()) title = "[" + std::string(iconName(flags)) + "]";
  if (!caption.empty()) title += (title.empty() ? "" : " ") + std::string(caption);
  std::vector<std::string_view> lines = linesOf(text);
  std::string_view buttons = buttonsOf(flags, actionBox);
  // Example: a title "[Error] Setup" (13), buttons "[ OK ]" (6) and a 20-character line give width
  // 20.
  size_t width = std::max(title.size(), buttons.size());
  for (std::string_view l : lines) width = std::max(width, l.size());

  const std::string rule = "+" + std::string(width + 2, '-') + "+\n";
  auto row = [&](std::string_view content) {
    return "| " + std::string(content) + std::string(width - content.size(), ' ') + " |\n";
  };
  std::string out = rule;
  if (!title.empty()) out += row(title) + rule;
  for (std::string_view l : lines) out += row(l);
  out += rule + row(buttons) + rule;
  return out;
}

}  // namespace host
