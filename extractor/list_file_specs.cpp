// Where the driver's next file spec comes from: the next line of a "^" list file, or a line typed
// at the "Next file spec" prompt.
#include "extractor/archive.h"
#include "extractor/extract_command.h"
#include "extractor/frontend.h"
#include "extractor/kvzip_context.h"

namespace kv {

namespace {

constexpr std::string_view kNextSpecPrompt = "Next file spec";

}  // namespace

// The first argument of the list's next line that does not begin with "%"; the rest of the line
// is ignored. At the end of the list the spec is empty (and inputEnded is set).
void ExtractCommand::nextSpecFromList() {
  LineInput& input = ctx_.input;
  input.readCommandLine(listFile);
  do {
    fileSpec = nextArgument(input);
  } while (!fileSpec.empty() && fileSpec[0] == '%');
}

// PROMPT (or a spec typed at the driver's own prompt) asks for further specs, one per line, until
// an empty line; a list file takes the place of the prompt.
bool ExtractCommand::promptingForSpecs() const {
  return ctx_.front.promptForSpecs && !usingList;
}

// Each typed spec is handled as the first spec of a command: searched from the first record of
// the open archive file, a wildcard processing every match.
bool ExtractCommand::askNextSpec() {
  LineInput& input = ctx_.input;
  writeConsole(kNextSpecPrompt);
  input.inputMode = kInputConsole;
  input.readCommandLine();  // writes ": " first; an empty line ends the input
  if (input.inputEnded) return false;
  fileSpec = nextArgument(input);
  input.inputEnded = true;  // the typed line is used up: no list is being read
  if (fileSpec.empty()) return false;
  ctx_.reader.dbSeek(startPos);
  severalFiles = namesSeveral(fileSpec);
  specMatches = 0;
  return true;
}

// "*" becomes "*.*"; a spec whose last component has no extension gets a "." so that it
// matches only names without an extension.
void ExtractCommand::normaliseSpec() {
  if (fileSpec == "*") {
    fileSpec = "*.*";
  } else if (extensionPos(fileSpec) == 0) {
    fileSpec += ".";
  }
}

}  // namespace kv
