// Profile (INI) text from outside: lookups and updates of any text must not crash, and a value
// written must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  host::profileLookup(text, "KESTROVA", "KVLANG");
  std::string updated = host::profileUpdate(text, "KESTROVA", "Name", "value");
  if (host::profileLookup(updated, "kestrova", "NAME") != "value") std::abort();
  host::profileUpdate(text, "KESTROVA", "Name", std::nullopt);
  return 0;
}
