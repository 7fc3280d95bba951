// The argument reader of the commands.
#include "extractor/frontend.h"
#include "foundation/lineinput.h"

namespace kv {

ShortString nextArgument(LineInput& input) {
  const char first = input.skipSpaces();
  if (first == ' ') return ShortString();
  const bool quoted = first == '\'' || first == '"';
  const char end = quoted ? first : ' ';
  std::string argument;
  if (!quoted) argument += first;
  const int32_t length = static_cast<int32_t>(input.commandLine.size());
  // The ending quote or space is taken from the line; the end of the line ends either.
  while (input.commandPos <= length) {
    const char c = input.commandLine.at1(input.commandPos++);
    if (c == end) break;
    argument += c;
  }
  // Arguments name files, folders and file specs: a "/" typed as on Linux separates folders.
  for (char& c : argument) {
    if (c == '/') c = '\\';
  }
  return ShortString(argument);
}

}  // namespace kv
