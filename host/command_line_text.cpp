/*
 * Joins arguments into one command line, quoting any argument that is empty or holds a blank.
 */
#include "host/command_line_text.h"

namespace host {

std::string joinCommandLine(const std::vector<std::string>& arguments) {
  std::string out;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (i) out += ' ';
    bool needsQuotes = a.empty() || a.find_first_of(" \t") != std::string::npos;
    if (!needsQuotes) {
      out += a;
    } else {
      // Apostrophes are used only when the argument holds a double quote and no apostrophe: say
      // "hi" becomes 'say "hi"'.
      char quote =
          a.find('"') != std::string::npos && a.find('\'') == std::string::npos ? '\'' : '"';
      out += quote + a + quote;
    }
  }
  return out;
}

}  // namespace host
