// Message boxes on standard error. On a terminal a box waits like the modal box it stands for;
// otherwise an OK box does not wait and a question reads one line, so piped and scripted runs
// are deterministic.
#include "host/message_box.h"

#include <unistd.h>

#include <mutex>

#include "host/ascii_text.h"
#include "host/box_frame.h"
#include "host/posix/console.h"

namespace host {
namespace {

std::mutex& handlerMutex() {
  static std::mutex m;
  return m;
}

BoxHandler& handlerSlot() {
  static BoxHandler h;
  return h;
}

BoxHandler currentHandler() {
  std::lock_guard lock(handlerMutex());
  return handlerSlot();
}

void showOnStderr(std::string_view text) {
  posix::writeText(STDERR_FILENO, text);
}

// One answer line; a terminal can be read again after an earlier end of input.
bool readAnswer(std::string& line) {
  if (consoleInputIsTerminal()) consoleReopenInput();
  if (!consoleReadLine(line)) return false;
  line = foldAscii(trimBlanks(line));
  return true;
}

int askYesNo() {
  std::string line;
  if (!consoleInputIsTerminal()) {
    if (!readAnswer(line)) return kIdNo;
    return line == "Y" || line == "YES" ? kIdYes : kIdNo;
  }
  for (;;) {
    showOnStderr("Yes or No (y/n)? ");
    if (!readAnswer(line)) return kIdNo;
    if (line == "Y" || line == "YES") return kIdYes;
    if (line == "N" || line == "NO") return kIdNo;
  }
}

int askOkCancel() {
  if (!consoleInputIsTerminal()) return kIdOk;
  showOnStderr("Press Enter for OK, or type c for Cancel: ");
  std::string line;
  if (!readAnswer(line)) return kIdCancel;
  return line == "C" || line == "CANCEL" ? kIdCancel : kIdOk;
}

int waitForOk() {
  if (!consoleInputIsTerminal()) return kIdOk;
  showOnStderr("Press Enter to continue. ");
  std::string line;
  readAnswer(line);
  return kIdOk;
}

}  // namespace

int messageBox(std::string_view text, std::string_view caption, unsigned flags) {
  if (BoxHandler h = currentHandler()) return h("box", text, caption, flags);
  showOnStderr(drawBox(text, caption, flags, false));
  switch (flags & 0xF) {
    case kBoxYesNo:
      return askYesNo();
    case kBoxOkCancel:
      return askOkCancel();
    default:
      return waitForOk();
  }
}

bool actionBox(std::string_view text, std::string_view caption) {
  if (BoxHandler h = currentHandler())
    return h("action", text, caption, kBoxOkCancel | kBoxIconWarning) == kIdOk;
  showOnStderr(drawBox(text, caption, kBoxOkCancel | kBoxIconWarning, true));
  if (consoleInputIsTerminal()) showOnStderr("Press Enter when ready, or type c to give up: ");
  std::string line;
  if (!readAnswer(line)) return false;
  return !(line == "C" || line == "CANCEL");
}

void setBoxHandler(BoxHandler handler) {
  std::lock_guard lock(handlerMutex());
  handlerSlot() = std::move(handler);
}

}  // namespace host
