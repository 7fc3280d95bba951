// The extractor's command-line words and tokens, and the path texts cut from them, on
// arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/file_list.h"
#include "foundation/fileman.h"
#include "foundation/lineinput.h"
#include "foundation/path_resolve.h"
#include "foundation/syst.h"

namespace {

// Cuts up to 600 words or quoted arguments from the line and checks each result against its size
// limit. The cap keeps a call that takes nothing from running forever.
void cutWords(kv::LineInput& input, bool quoted) {
  // Every call takes at least one character until the line is used up.
  for (int i = 0; i < 600; ++i) {
    if (quoted) {
      if (input.nextQuotedArgument().size() > 255) std::abort();
    } else {
      input.nextCommandWord();
      if (input.commandWord.size() > kv::kCommandWordLimit) std::abort();
    }
    // commandPos is 1-based, so the line's size plus one is the place just after its last
    // character.
    if (input.commandPos > static_cast<int32_t>(input.commandLine.size()) + 1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  kv::LineInput input;
  input.start(text);
  if (input.savedCommandLine.size() > 255) std::abort();
  // Each input mode is run with both cutting styles, each time from position 1 of the raw text.
  for (int32_t mode : {kv::kInputConsole, 0}) {
    for (bool quoted : {false, true}) {
      input.commandLine = text;
      input.commandPos = 1;
      input.inputMode = mode;
      cutWords(input, quoted);
    }
  }

  kv::FileErrorState state;
  for (kv::Flavour flavour : {kv::Flavour::Extractor, kv::Flavour::Wizard}) {
    const kv::PathParts parts = kv::splitPath(state, text, flavour);
    // A split that reports a names file must also report itself valid.
    if (parts.namesFile && !parts.valid) std::abort();
  }
  // Only crashes count for these calls; their results are not checked.
  kv::wildcardPos(text);
  kv::joinFolderName(text, text);
  kv::joinPath(text, text);
  if (kv::resolveComponents("C:", text, true).size() > 255) std::abort();

  size_t pos = 0;
  // The 600-token cap stops a readToken call that leaves pos unchanged from hanging the run.
  for (int i = 0; i < 600 && pos < text.size(); ++i) kv::readToken(text, pos);
  return 0;
}
