// The extractor's input lines and log channel.
//
// LineInput holds the one current input line and the position in it, fetches the next line from
// the active source (the process command line, the console with the ": " prompt, or a list
// file), and cuts words and quoted tokens off it. It also holds ioStatus, the outcome of the last
// open of an archive or list file, and the log channel. The extractor's main creates one
// LineInput and passes it by reference; positions are 1-based.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/bounded_string.h"
#include "foundation/syst.h"
#include "foundation/text_file.h"

namespace kv {

// Values of inputMode; 0 or more: a list file, counting the lines read from it.
constexpr int32_t kInputCommandLine = -1;  // the next line is savedCommandLine (initial state)
constexpr int32_t kInputExhausted = -2;    // every further line is empty
constexpr int32_t kInputConsole = -3;      // the console, with the prompt ": "

// The longest command word.
constexpr size_t kCommandWordLimit = 64;
// The prompt written before each console line.
inline constexpr std::string_view kInputPrompt = ": ";

class LineInput {
 public:
  ShortString commandLine;  // the current input line
  int32_t commandPos = 1;   // index of the next character to take
  int32_t inputMode = kInputCommandLine;
  bool inputEnded = true;                        // the last readCommandLine found no further line
  ShortString savedCommandLine;                  // the program's arguments, kept at start
  BoundedString<kCommandWordLimit> commandWord;  // the last word, upper-cased
  // Outcome of the last open: 0 success, 1 empty name (or already reported), -2 not a
  // record-stream file, -3 wrong kind of record-stream file, else the system I/O code.
  int32_t ioStatus = 0;
  // The log channel. Bound to the console at start, so that what is written to it goes to
  // standard output until LOG opens a file; messages go to it only while logOpen.
  TextFile logFile;
  bool logOpen = false;
  // The console as a text input, used by readCommandLine() without a source.
  TextFile console;

  // Takes the arguments from the process's full command line (program name first, as one text):
  // the program name is passed over like a quoted argument, then the spaces after it. Opens the
  // console for reading.
  void start(std::string_view processCommandLine);

  // Replaces commandLine by the next line of the active source; `source` is the console or the
  // list file. A failed read of the source throws EInOutError.
  void readCommandLine(TextFile& source);
  void readCommandLine() { readCommandLine(console); }

  // The character at commandPos, advancing; a space when the line is used up.
  char nextChar();
  // Takes characters until one is not a space and returns it (taken); a space at the line's end.
  char skipSpaces();
  // The next word into commandWord, upper-cased; empty when the line is used up. While a list
  // file is read, ":" also ends a word.
  void nextCommandWord();
  // The next token: plain up to a space, or quoted by ' or " up to the matching quote (a doubled
  // quote does not end it and stays in it); the line's end ends either.
  ShortString nextQuotedArgument();

  // One line describing ioStatus for the file `name` (cut to 64 bytes).
  void reportOpenError(TextFile& out, std::string_view name) const;
};

// a-z to A-Z in place; other bytes stay.
void upperCase(ShortString& text);
// Position of the dot that starts the extension: the last dot after the last "\"; 0 if none.
inline int extensionPos(std::string_view name) {
  return extensionPos(name, Flavour::Extractor);
}

}  // namespace kv
