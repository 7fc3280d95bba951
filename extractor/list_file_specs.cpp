// Where the driver's next file spec comes from: the next line of a "^" list file. Without a list
// a command handles the one spec it was given: PROMPT is remembered but asks for nothing more.
#include "extractor/archive.h"
#include "extractor/extract_command.h"
#include "extractor/frontend.h"
#include "extractor/kvzip_context.h"

namespace kv {

// The first argument of the list's next line that does not begin with "%"; the rest of the line
// is ignored. At the end of the list the spec is empty (and inputEnded is set).
void ExtractCommand::nextSpecFromList() {
  LineInput& input = ctx_.input;
  input.readCommandLine(listFile);
  do {
    fileSpec = nextArgument(input);
  } while (!fileSpec.empty() && fileSpec[0] == '%');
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
