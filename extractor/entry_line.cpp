// The one-line description of an entry, and the console helpers of the container.
#include <algorithm>
#include <string>

#include "extractor/archive.h"
#include "foundation/fileman.h"
#include "host/message_box.h"

namespace kv {
namespace {

constexpr size_t kSizeColumnLimit = 12;

}  // namespace

ShortString entryLine(const ArchiveEntry& entry) {
  // An entry without a time shows the first day file times can hold (1 January 1601).
  host::SystemTime st;
  if (!host::fileTimeToSystemTime(entry.writeTime, st)) host::fileTimeToSystemTime(0, st);
  ShortString line = entry.fullName;
  line += " ";
  line += formatDate(st);
  line += " ";
  line += formatTime(st);
  line += " ";
  line += std::to_string(entry.size).substr(0, kSizeColumnLimit);
  return line;
}

void writeConsole(std::string_view text) {
  host::consoleWrite(text);
  host::consoleFlush();
}

void writeConsoleLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  writeConsole(line);
}

ShortString readConsolePath() {
  std::string line;
  if (!host::consoleReadLine(line)) return ShortString();
  std::replace(line.begin(), line.end(), '/', '\\');
  return ShortString(line);
}

}  // namespace kv
