// Start-up and the main loop of kvzip.
#include "extractor/frontend.h"

#include <string>

#include "extractor/archive.h"
#include "extractor/file_association.h"
#include "extractor/kvzip_context.h"

namespace kv {

namespace {

constexpr std::string_view kBannerLine = "This program compresses or decompresses files";
constexpr std::string_view kFirstPrompt = "Options (HELP for list)";

}  // namespace

void startUp(KvzipContext& ctx) {
  // Standard output is the console from the start on this host: nothing to hook. The line input
  // opened the console's input when it was started.
  // Path texts keep the case in which they were typed.
  ctx.files.upperCaseNames = false;
  // The LZW tables were allocated with the context.
  ctx.front.logMode = kLogNone;
  ctx.front.askOverwrite = false;
  ctx.front.promptForSpecs = false;
  ctx.front.makeFolders = false;
  registerFileType();
  LineInput& input = ctx.input;
  input.inputEnded = false;
  if (input.commandLine.empty()) {
    input.inputMode = kInputConsole;
    writeConsoleLine(kVersionLine);
    writeConsoleLine(kBannerLine);
    writeConsole(kFirstPrompt);
    input.readCommandLine();  // writes ": " first
  }
  ctx.front.quietRun = input.inputMode == kInputCommandLine;
  expandSettingRefs(ctx.settings, input.commandLine);
}

int runCommands(KvzipContext& ctx) {
  LineInput& input = ctx.input;
  do {
    input.nextCommandWord();
    if (!input.commandWord.empty() && input.commandWord[0] == '/') {
      const std::string word =
          input.commandWord.str().substr(1);  // a copy: never assign a view of itself
      input.commandWord = word;
    }
    runCommand(ctx);
    input.inputMode = kInputConsole;
  } while (!input.inputEnded);
  closeLog(ctx);
  return 0;
}

int runKvzip(KvzipContext& ctx) {
  startUp(ctx);
  return runCommands(ctx);
}

void printLine(KvzipContext& ctx, std::string_view text) {
  if (ctx.input.logOpen) {
    ctx.input.logFile.writeLine(text);
  } else {
    writeConsoleLine(text);
  }
}

}  // namespace kv
