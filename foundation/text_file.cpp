// TextFile: line reading and writing over a host file or the console.
#include "foundation/text_file.h"

#include "host/message_box.h"

namespace kv {

namespace {

// Size of one read by fill; the buffer holds at most one such block of bytes not yet taken.
constexpr size_t kReadBlock = 4096;
constexpr std::string_view kDiskLineEnd = "\r\n";
constexpr std::string_view kConsoleLineEnd = "\n";

}  // namespace

void TextFile::bind(std::string_view name) {
  // Closing first means a handle opened under the old name never stays attached once the name
  // changes.
  close();
  name_ = name;
}

host::WinError TextFile::openRead() {
  close();
  // Only openRead clears the console's end, so opening the console for reading again makes it
  // readable after its input ended.
  consoleEnded_ = false;
  if (!isConsole()) {
    const host::WinError error =
        file_.open(name_.view(), host::Access::Read, host::Disposition::OpenExisting);
    if (error != 0) return error;
  }
  mode_ = Mode::Input;
  return 0;
}

host::WinError TextFile::create() {
  close();
  if (!isConsole()) {
    const host::WinError error =
        file_.open(name_.view(), host::Access::Write, host::Disposition::CreateAlways);
    if (error != 0) return error;
  }
  mode_ = Mode::Output;
  return 0;
}

host::WinError TextFile::openAppend() {
  close();
  if (!isConsole()) {
    host::WinError error =
        file_.open(name_.view(), host::Access::Write, host::Disposition::OpenExisting);
    // Appending seeks to the end after opening. On a failed open or seek the handle is closed
    // again, and mode_ stays Closed from the close() above.
    if (error == 0) error = file_.seekToEnd();
    if (error != 0) {
      file_.close();
      return error;
    }
  }
  mode_ = Mode::Output;
  return 0;
}

host::WinError TextFile::close() {
  host::WinError error = 0;
  if (file_.isOpen()) error = file_.close();
  mode_ = Mode::Closed;
  // Dropping buffered bytes and the end flag lets a later openRead start fresh, with nothing left
  // from the previous file.
  buffer_.clear();
  bufferPos_ = 0;
  fileEnded_ = false;
  return error;
}

host::WinError TextFile::fill() {
  // A new block is read only once every buffered byte is taken. After a read returned zero bytes,
  // no further read is tried until close.
  if (bufferPos_ < buffer_.size() || fileEnded_) return 0;
  buffer_.resize(kReadBlock);
  size_t got = 0;
  const host::WinError error = file_.read(buffer_.data(), kReadBlock, got);
  // On a read error the buffer is emptied, so callers see no bytes. Example: a 5000-byte file
  // gives 4096 bytes, then 904, then 0, which sets fileEnded_.
  buffer_.resize(error == 0 ? got : 0);
  bufferPos_ = 0;
  if (error == 0 && got == 0) fileEnded_ = true;
  return error;
}

bool TextFile::eof() {
  if (isConsole()) return consoleEnded_;  // the console is always there to be read
  if (mode_ != Mode::Input) return true;
  // A failed read counts as the end of the file.
  if (fill() != 0) return true;
  return bufferPos_ >= buffer_.size();
}

host::WinError TextFile::readLine(std::string& line) {
  line.clear();
  if (isConsole()) {
    if (!host::consoleReadLine(line)) {
      line.clear();
      if (const host::WinError error = host::lastError(); error != 0) return error;
      consoleEnded_ = true;
    }
    return 0;
  }
  if (mode_ != Mode::Input) return host::kErrInvalidHandle;
  for (;;) {
    if (const host::WinError error = fill(); error != 0) return error;
    // An empty buffer after fill is the end; the characters gathered so far come back as the last
    // line with code 0.
    if (bufferPos_ >= buffer_.size()) return 0;  // end of the file
    const char c = buffer_[bufferPos_++];
    if (c == '\n') return 0;
    if (c == '\r') {
      // CR LF or a lone CR ends the line.
      if (fill() == 0 && bufferPos_ < buffer_.size() && buffer_[bufferPos_] == '\n') ++bufferPos_;
      return 0;
    }
    line += c;
  }
}

void TextFile::reopenInput() {
  if (isConsole()) host::consoleReopenInput();
  consoleEnded_ = false;
}

host::WinError TextFile::write(std::string_view text) {
  if (isConsole()) {
    host::consoleWrite(text);
    return 0;
  }
  // Disk writes need the file opened by create or openAppend.
  if (mode_ != Mode::Output) return host::kErrInvalidHandle;
  return file_.write(text.data(), text.size());
}

host::WinError TextFile::writeLine(std::string_view text) {
  if (isConsole()) {
    host::consoleWrite(std::string(text) + std::string(kConsoleLineEnd));
    return 0;
  }
  // Going through write keeps the Output-mode check for disk lines.
  return write(std::string(text) + std::string(kDiskLineEnd));
}

host::WinError TextFile::flush() {
  if (isConsole()) {
    host::consoleFlush();
    return 0;
  }
  // Flushing a disk file that is not open does nothing and reports 0.
  return file_.isOpen() ? file_.flush() : 0;
}

}  // namespace kv
