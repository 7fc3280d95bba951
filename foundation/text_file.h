// A text file as the programs use it: bound to a name, then opened for reading, created or opened
// for appending; read line by line and written in lines.
//
// A file bound to an empty name is the console: reading takes lines typed at standard input,
// writing goes to standard output. A default-constructed TextFile is the console, which is how
// the extractor's log channel starts (writes pass through to standard output until LOG opens a
// file). Lines read end at LF, CR LF or a lone CR; lines written to a disk file end with CR LF, as
// Windows text files do, and lines written to the console with LF.
#pragma once

#include <string>
#include <string_view>

#include "foundation/bounded_string.h"
#include "host/files.h"
#include "host/win_error.h"

namespace kv {

class TextFile {
 public:
  enum class Mode { Closed, Input, Output };

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Binds the file to a name (closing it first when open). An empty name binds the console.
  void bind(std::string_view name);
  const ShortString& name() const { return name_; }
  bool isConsole() const { return name_.empty(); }
  Mode mode() const { return mode_; }
  bool isOpen() const { return mode_ != Mode::Closed; }

  host::WinError openRead();    // 2 when missing
  host::WinError create();      // creates or empties
  host::WinError openAppend();  // 2 when missing
  host::WinError close();

  // True when no further line can be read (also when a disk file is not open for reading). The
  // console can always be read; its end turns true once a read has met the end of the input.
  bool eof();
  // Reads one line without its line break; an empty line at the end of the input. A read
  // failure gives its error code and an empty line.
  host::WinError readLine(std::string& line);
  // The console's input after its end: clears the end so it can be read again.
  void reopenInput();

  // Writing: to standard output for the console (whether or not it is "open"), else to the file
  // opened for writing (6 when it is not).
  host::WinError write(std::string_view text);
  host::WinError writeLine(std::string_view text);
  host::WinError flush();

 private:
  host::WinError fill();

  ShortString name_;
  Mode mode_ = Mode::Closed;
  host::File file_;
  std::string buffer_;  // bytes read and not yet taken
  size_t bufferPos_ = 0;
  bool fileEnded_ = false;     // the disk file has no more bytes to read
  bool consoleEnded_ = false;  // a console read met the end of the input
};

}  // namespace kv
