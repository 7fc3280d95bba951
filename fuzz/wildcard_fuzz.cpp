// Wildcard matching and target names on arbitrary bytes: the input is split at its first zero
// byte into a pattern and a name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view pattern = input.substr(0, split);
  const std::string_view name =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const bool extractor = kv::matchFileName(pattern, name, kv::Flavour::Extractor);
  const bool wizard = kv::matchFileName(pattern, name, kv::Flavour::Wizard);
  // The wizard accepts a subset of what the extractor accepts.
  if (wizard && !extractor) std::abort();
  if (kv::buildTargetName(name, pattern).size() > 255) std::abort();
  if (kv::buildTargetName(pattern, name).size() > 255) std::abort();
  return 0;
}
