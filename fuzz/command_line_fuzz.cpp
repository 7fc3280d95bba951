// kvzip's command-line texts and the names of archive entries on arbitrary bytes. The input is
// split at zero bytes into a command line, an entry name and a full name.
//
// Besides "never crash", one property is checked: an entry that the driver does not refuse never
// gets a target that leads out of the folder the output spec names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "extractor/extract.h"
#include "extractor/frontend.h"
#include "foundation/lineinput.h"
#include "foundation/settings.h"

namespace {

std::string_view field(std::string_view& rest) {
  const size_t zero = rest.find('\0');
  const std::string_view head = rest.substr(0, zero);
  rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
  return head;
}

// The target must stay below `folder` (empty: the current folder). Below a folder, separators
// in a row are one separator ("OUT\\/X" is OUT\X).
void checkStaysInside(std::string_view target, std::string_view folder) {
  if (target.substr(0, folder.size()) != folder) std::abort();
  std::string_view below = target.substr(folder.size());
  if (!folder.empty()) {
    while (!below.empty() && (below[0] == '\\' || below[0] == '/')) below.remove_prefix(1);
  }
  if (kv::escapesFolder(below)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Setting lookups must not read the user's own WIN.INI or KV.INI.
  setenv("KV_HOST_DIR", "/nonexistent/kvzip-fuzz-host", 1);
  setenv("KESTROVA", "\\nonexistent\\KV.INI", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view line = field(rest);
  const kv::BoundedString<31> entryName(field(rest));
  const kv::ShortString fullName(rest);

  static const kv::SettingsStore settings{kv::Flavour::Extractor};
  kv::LineInput input;
  input.commandLine = line;
  // Lookups of names with bytes above 0x7F open the host's code-page converter once per run, an
  // allocation inside glibc that LeakSanitizer reports at exit; those names are left out here.
  const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return c >= 0; });
  if (ascii && line.find('%') != std::string_view::npos && line.size() < 64) {
    kv::expandSettingRefs(settings, input.commandLine);
  }
  kv::FileErrorState files;
  files.upperCaseNames = false;
  for (int i = 0; i < 300; ++i) {
    const kv::ShortString outSpec = kv::nextArgument(input);
    if (outSpec.empty()) break;
    if (outSpec.view().find('/') != std::string_view::npos) std::abort();
    kv::ShortString offending;
    const bool unsafe = kv::entryIsUnsafe(files, outSpec, entryName, fullName, offending);
    const kv::ShortString target = kv::targetNameFor(files, outSpec, entryName, fullName);
    if (target.size() > 255) std::abort();
    (void)unsafe;
  }
  // The property, for the output specs that name the current folder and a folder below it.
  kv::ShortString offending;
  if (!kv::entryIsUnsafe(files, "*.*", entryName, fullName, offending)) {
    checkStaysInside(kv::targetNameFor(files, "*.*", entryName, fullName), "");
  }
  if (!kv::entryIsUnsafe(files, "OUT\\\\*.*", entryName, fullName, offending)) {
    checkStaysInside(kv::targetNameFor(files, "OUT\\\\*.*", entryName, fullName), "OUT\\");
  }
  return 0;
}
