// The command front end of kvzip: start-up, the main loop over command words, the command table,
// the argument reader, the HELP text and the optional log file.
//
// A run is either a command-line run (the program's arguments are one command line; when it is
// used up the program ends) or an interactive run (banner, then lines typed at a prompt until an
// empty line, a lone X, or the end of the console input).
//
// Paths typed by a person may use "/" as Linux users write them: nextArgument reads each "/" of
// an argument as "\" before any other rule looks at it. A "/" at the start of a command word keeps
// its own meaning (it is dropped: /UNPACK is UNPACK).
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/bounded_string.h"

namespace kv {

struct KvzipContext;
class LineInput;
class SettingsStore;

// Values of FrontendState::logMode.
enum : uint8_t {
  kLogCreate = 1,  // TO, or a LOG whose file did not exist: the file is started afresh
  kLogAppend = 2,  // LOG
  kLogNone = 4,    // no log requested
};

inline constexpr std::string_view kVersionLine = "KVZIP version 3.17";

struct FrontendState {
  bool quietRun = false;          // the program's command line held commands
  bool askOverwrite = false;      // NEW: ask before replacing an existing file
  bool promptForSpecs = false;    // PROMPT, or the spec was typed at the driver's prompt
  bool makeFolders = false;       // MD: create the missing folders of each target
  bool listSettingsOnly = false;  // INI: print setting records as NAME=VALUE, store nothing
  uint8_t logMode = kLogNone;
  ShortString logFileName;  // the name given to LOG or TO
};

// Start-up: flags, file-type registration, the banner and first prompt of an interactive run,
// and the expansion of setting references in the first command line. The line input must have
// been started on the process's command line.
void startUp(KvzipContext& ctx);

// The main loop: runs command words until the input has ended. Returns the exit code (0); lower
// layers end the program earlier by throwing ProgramExit or EInvalidKFF.
int runCommands(KvzipContext& ctx);

// Start-up, then the main loop: the whole program after the line input has been started.
int runKvzip(KvzipContext& ctx);

// Carries out the command in input.commandWord (already stripped of a leading "/").
void runCommand(KvzipContext& ctx);

// Replaces every %NAME% in the line by the value of the setting NAME.
void expandSettingRefs(const SettingsStore& settings, ShortString& line);

// The next argument of the current line: quoted by ' or " up to the same quote (no escaping), or
// plain up to a space; empty when the line is used up. Each "/" is read as "\".
ShortString nextArgument(LineInput& input);

// The HELP text, to standard output.
void showHelp();

// The log: (re)opened at the start of every archive command when one was requested.
void openLog(KvzipContext& ctx);
void writeLogHeader(KvzipContext& ctx);
// Closes the log when it is open.
void closeLog(KvzipContext& ctx);

// A progress line: to the log while it is open, else to standard output.
void printLine(KvzipContext& ctx, std::string_view text);

}  // namespace kv
