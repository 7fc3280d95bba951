// LineInput: fetching lines and cutting words and tokens off them.
#include <string>

#include "foundation/failures.h"
#include "foundation/lineinput.h"

namespace kv {

namespace {

constexpr size_t kReportNameLimit = 64;

bool isQuote(char c) {
  return c == '\'' || c == '"';
}

}  // namespace

void LineInput::start(std::string_view processCommandLine) {
  // Prompts and typed lines go through the console from the start.
  console.openRead();
  inputMode = kInputCommandLine;
  logOpen = false;
  commandLine = processCommandLine;
  commandPos = 1;
  nextQuotedArgument();  // the program's name, quoted when its path has spaces
  const char first = skipSpaces();
  savedCommandLine.clear();
  if (first != ' ') savedCommandLine = commandLine.view().substr(commandPos - 2);
  commandLine = savedCommandLine;
  commandPos = 1;
}

void LineInput::readCommandLine(TextFile& source) {
  if (inputMode < 0) {
    std::string line;
    if (inputMode == kInputCommandLine && !savedCommandLine.empty()) {
      line = savedCommandLine.str();
      inputMode = kInputExhausted;
    } else if (inputMode != kInputExhausted) {
      inputMode = kInputConsole;
      console.write(kInputPrompt);  // the prompt goes to standard output whatever the source
      console.flush();
      if (source.eof()) source.reopenInput();
      if (const host::WinError error = source.readLine(line); error != 0) {
        throw EInOutError(static_cast<int>(error));
      }
    }
    commandLine = line;
    inputEnded = commandLine.empty();  // an empty console line ends the input too
  } else {
    ++inputMode;
    inputEnded = source.eof();
    if (!inputEnded) {
      std::string line;
      if (const host::WinError error = source.readLine(line); error != 0) {
        throw EInOutError(static_cast<int>(error));
      }
      commandLine = line;
      if (!line.empty() && line[0] == '\0') inputEnded = source.eof();
    }
    if (inputEnded) inputMode = kInputExhausted;
  }
  if (inputEnded) commandLine = " ";
  commandPos = 1;
}

char LineInput::nextChar() {
  if (commandPos < 1 || commandPos > static_cast<int32_t>(commandLine.size())) return ' ';
  return commandLine.at1(commandPos++);
}

char LineInput::skipSpaces() {
  char c = nextChar();
  while (c == ' ' && commandPos <= static_cast<int32_t>(commandLine.size())) c = nextChar();
  return c;
}

void LineInput::nextCommandWord() {
  std::string word;
  char c = skipSpaces();
  if (c != ' ') {
    word += c;
    for (;;) {
      // The character that stops the word is taken from the line and lost.
      c = nextChar();
      if (c == ' ' || word.size() >= kCommandWordLimit) break;
      if (c == ':' && inputMode >= 0) break;
      word += c;
    }
  }
  commandWord = upperAscii(word);
}

ShortString LineInput::nextQuotedArgument() {
  const char first = skipSpaces();
  if (first == ' ') return ShortString();
  const int32_t length = static_cast<int32_t>(commandLine.size());
  const bool quoted = isQuote(first);
  const int32_t start = quoted ? commandPos : commandPos - 1;  // 1-based first byte of the token
  int32_t end = start;                                         // one past the token's last byte
  while (end <= length) {
    const char c = commandLine.at1(end);
    if (quoted && c == first) {
      if (end < length && commandLine.at1(end + 1) == first) {
        end += 2;  // a doubled quote stays in the token
        continue;
      }
      break;
    }
    if (!quoted && c == ' ') break;
    ++end;
  }
  commandPos = end <= length ? end + 1 : end;  // the ending quote or space is taken
  return ShortString(commandLine.view().substr(start - 1, end - start));
}

void LineInput::reportOpenError(TextFile& out, std::string_view name) const {
  const std::string shortName(name.substr(0, kReportNameLimit));
  switch (ioStatus) {
    case 2:
      out.writeLine("File not found: " + shortName);
      break;
    case 3:
      out.writeLine("Illegal path: " + shortName);
      break;
    default:
      out.writeLine("I/O error " + std::to_string(ioStatus) + " opening " + shortName);
      break;
  }
}

void upperCase(ShortString& text) {
  text = upperAscii(text);
}

}  // namespace kv
