// Registry hive text from outside: parsing any text must not crash, and what it yields must
// print and parse back to the same sections.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<host::RegSection> sections = host::parseRegText(text);
  std::string printed = host::formatRegText(sections);
  std::vector<host::RegSection> again = host::parseRegText(printed);
  if (again.size() != sections.size()) std::abort();
  for (size_t i = 0; i < sections.size(); ++i) {
    if (again[i].values.size() != sections[i].values.size()) std::abort();
    for (size_t v = 0; v < sections[i].values.size(); ++v)
      if (again[i].values[v].data != sections[i].values[v].data ||
          again[i].values[v].type != sections[i].values[v].type)
        std::abort();
  }
  return 0;
}
