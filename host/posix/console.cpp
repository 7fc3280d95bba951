// Standard output and input as the console. Text is converted between the ANSI code page and
// UTF-8 only where a person reads or types it: a terminal whose locale is UTF-8. Pipes and
// files get the bytes unchanged, so scripted runs see exactly what the programs wrote.
#include "host/posix/console.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "host/ascii_text.h"
#include "host/message_box.h"
#include "host/paths.h"
#include "host/posix/host_io.h"
#include "host/syscalls.h"

namespace host {
namespace posix {
namespace {

std::atomic<bool> gInputEnded{false};

bool utf8Locale() {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* name : names) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    std::string folded = foldAscii(v);
    return folded.find("UTF-8") != std::string::npos || folded.find("UTF8") != std::string::npos;
  }
  return false;
}

bool utf8Terminal(int fd) {
  return syscalls().isatty(fd) && utf8Locale();
}

}  // namespace

void writeText(int fd, std::string_view ansiText) {
  if (utf8Terminal(fd)) {
    std::string utf8 = ansiToUtf8(ansiText);
    writeAll(fd, utf8.data(), utf8.size());
  } else {
    writeAll(fd, ansiText.data(), ansiText.size());
  }
}

}  // namespace posix

void consoleWrite(std::string_view ansiText) {
  posix::writeText(STDOUT_FILENO, ansiText);
}

// Output is written through at once, so there is nothing left to flush.
void consoleFlush() {}

// Reads byte by byte so that nothing after the line is taken from a shared input (a program
// started later may read the rest).
bool consoleReadLine(std::string& ansiLine) {
  ansiLine.clear();
  setLastError(kErrSuccess);
  if (posix::gInputEnded) return false;
  std::string raw;
  bool any = false;
  for (;;) {
    char c;
    ssize_t n = syscalls().read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Not the end of the input but a failure to read it: say which.
      setLastError(winErrorFromErrno(errno));
      return false;
    }
    if (n == 0) {
      if (!any) {
        posix::gInputEnded = true;
        return false;
      }
      break;
    }
    any = true;
    if (c == '\n') break;
    raw += c;
  }
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  ansiLine = posix::utf8Terminal(STDIN_FILENO) ? utf8ToAnsi(raw) : raw;
  return true;
}

void consoleReopenInput() {
  posix::gInputEnded = false;
}

bool consoleInputIsTerminal() {
  return syscalls().isatty(STDIN_FILENO) != 0;
}

bool consoleErrorIsTerminal() {
  return syscalls().isatty(STDERR_FILENO) != 0;
}

}  // namespace host
