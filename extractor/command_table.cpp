// The command table of kvzip and the HELP text.
#include <array>
#include <string>

#include "extractor/archive.h"
#include "extractor/extract.h"
#include "extractor/frontend.h"
#include "extractor/kvzip_context.h"
#include "extractor/windial.h"
#include "foundation/failures.h"
#include "foundation/fileman.h"
#include "host/paths.h"
#include "host/process_info.h"

namespace kv {

namespace {

constexpr std::string_view kNextLinePrompt = "Option (HELP for list)";
constexpr std::string_view kUnknownOption = "Unknown option ";
// The text of the unknown-option message is cut to this many characters in unknownOption.
constexpr size_t kUnknownOptionLimit = 79;
// Only the folder text written to the log is cut to this length; the working folder itself is not
// shortened.
constexpr size_t kUnzipFolderLimit = 64;
// A command position past any line: the rest of the line is dropped.
constexpr int32_t kLineDropped = 256;

constexpr std::array<std::string_view, 12> kHelpText = {
    kVersionLine,
    "Options are:",
    "X         to exit",
    "NEW       to query overwriting existing files (must be the first command on line)",
    "UNPACK [<packfile> [<spec> [<outspec>]]]  to decompress file[s] from <packfile>",
    "UNZIP     like UNPACK but switches to the directory from which the program came",
    "CAT [<zipfile> [spec]] to list name of files in the ZIP file with sizes & dates",
    "          no path is listed unless [spec] contains a \\",
    "MD        before UNPACK or UNZIP to create folders if required",
    "CD <dir>  to change directory",
    "<spec> may be an explicit file name, a wildcard or ^ followed",
    "by the name of a file containing a list of files to be processes",
};

// UNZIP: work in the folder the program came from. A failure ends the program with its code.
void changeToProgramFolder(KvzipContext& ctx) {
  const std::string program = host::programFileName();
  // The folder is the program path up to its last backslash. For example, "C:\KV\KVZIP.EXE" gives
  // "C:\KV", while "C:\KVZIP.EXE" gives "C:", which the next line turns into "C:\".
  const size_t slash = program.find_last_of('\\');
  std::string folder = slash == std::string::npos ? std::string() : program.substr(0, slash);
  if (!folder.empty() && folder.back() == ':') folder += '\\';  // a drive root keeps its "\"
  if (!changeFolder(ctx.files, folder)) {
    // The exit code is lastFileError when one was recorded and 1 otherwise, so a failed change
    // never exits with 0.
    throw ProgramExit{ctx.files.lastFileError != 0 ? ctx.files.lastFileError : 1};
  }
  std::string current;
  host::getCurrentFolder(current);
  current = current.substr(0, kUnzipFolderLimit);
  if (ctx.input.logOpen) ctx.input.logFile.writeLine("Change to directory " + current);
}

void changeDirectory(KvzipContext& ctx) {
  const ShortString folder = nextArgument(ctx.input);
  if (folder.empty() || !changeFolder(ctx.files, folder)) showInfo("Failed to change directory");
}

void requestLog(KvzipContext& ctx) {
  // LOG, which starts with 'L', appends to the log, and TO creates it. The following argument is
  // the log file's name and is empty when the line has no more arguments.
  ctx.front.logMode = ctx.input.commandWord[0] == 'L' ? kLogAppend : kLogCreate;
  ctx.front.logFileName = nextArgument(ctx.input);
}

// The line is used up: a command-line run ends, an interactive run asks for the next line.
void lineUsedUp(KvzipContext& ctx) {
  LineInput& input = ctx.input;
  // In a quiet run, a used-up line ends input instead of prompting.
  if (ctx.front.quietRun) {
    input.inputEnded = true;
    return;
  }
  writeConsole(kNextLinePrompt);
  // The input mode is switched to the console before the read, so the next line comes from the
  // console whatever the earlier source was.
  input.inputMode = kInputConsole;
  input.readCommandLine();
}

void unknownOption(KvzipContext& ctx) {
  // Moving the position past any line drops whatever follows the unknown word, so it is not read
  // as further commands.
  ctx.input.commandPos = kLineDropped;
  showHelp();
  std::string text(kUnknownOption);
  text += ctx.input.commandWord.str();
  showInfoWithPath(std::string_view(text).substr(0, kUnknownOptionLimit));
}

}  // namespace

void runCommand(KvzipContext& ctx) {
  // The command word is compared exactly against each spelling below. Any other non-empty word
  // goes to unknownOption, and an empty word means the line is used up.
  const std::string_view word = ctx.input.commandWord.view();
  FrontendState& front = ctx.front;
  if (word == "UNPACK") {
    extractCommand(ctx, false);
  } else if (word == "UNZIP") {
    // The folder change comes first, and a failed change ends the program before any extraction
    // starts.
    changeToProgramFolder(ctx);
    extractCommand(ctx, false);
  } else if (word == "CAT") {
    // CAT takes the same extraction path with the listing flag set to true.
    extractCommand(ctx, true);
  } else if (word == "NEW") {
    // NEW, PROMPT, MD and INI only set flags that later commands read.
    front.askOverwrite = true;
  } else if (word == "PROMPT") {
    front.promptForSpecs = true;
  } else if (word == "MD") {
    front.makeFolders = true;
  } else if (word == "CD") {
    changeDirectory(ctx);
  } else if (word == "LOG" || word == "TO") {
    requestLog(ctx);
  } else if (word == "INI") {
    front.listSettingsOnly = true;
  } else if (word == "HELP") {
    showHelp();
  } else if (word.empty()) {
    lineUsedUp(ctx);
  } else if (word == "X") {
    // Only a line that is just the letter ends the run.
    if (ctx.input.commandLine.size() == 1) ctx.input.inputEnded = true;
  } else {
    unknownOption(ctx);
  }
}

void showHelp() {
  // Each help line goes to the console, never to the log.
  for (std::string_view line : kHelpText) writeConsoleLine(line);
}

}  // namespace kv
