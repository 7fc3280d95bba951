// The optional log file of kvzip, requested by LOG (append) or TO (start afresh) and (re)opened
// at the start of every archive command.
#include <string>

#include "extractor/frontend.h"
#include "extractor/kvzip_context.h"
#include "extractor/windial.h"
#include "foundation/fileman.h"
#include "host/file_time.h"
#include "host/paths.h"

namespace kv {

void openLog(KvzipContext& ctx) {
  FrontendState& front = ctx.front;
  LineInput& input = ctx.input;
  if (front.logMode == kLogNone) return;
  closeLog(ctx);
  // LOG of a missing file creates it, and from then on the file is started afresh each time.
  if (!fileExists(ctx.files, front.logFileName)) front.logMode = kLogCreate;
  input.logOpen = openTextFile(ctx.files, input.logFile, front.logFileName, front.logMode);
  if (input.logOpen) {
    writeLogHeader(ctx);
  } else {
    showInfo(errorText(ctx.files.lastFileError, front.logFileName));
  }
}

void writeLogHeader(KvzipContext& ctx) {
  TextFile& log = ctx.input.logFile;
  log.writeLine(kVersionLine);
  const host::SystemTime now = host::localTimeNow();
  std::string current;
  host::getCurrentFolder(current);
  std::string line(formatDate(now).view());
  line += " ";
  line += formatTime(now).view();
  line += " current directory ";
  line += current;
  log.writeLine(ShortString(line).view());
}

void closeLog(KvzipContext& ctx) {
  if (!ctx.input.logOpen) return;
  ctx.input.logFile.close();
  ctx.input.logOpen = false;
}

}  // namespace kv
