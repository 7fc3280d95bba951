// Setting references in the first command line: %NAME% is replaced by the setting's value.
#include "extractor/frontend.h"
#include "foundation/settings.h"

namespace kv {

void expandSettingRefs(const SettingsStore& settings, ShortString& line) {
  const std::string source = line.str();
  std::string rebuilt;
  size_t pos = 0;
  while (pos < source.size() && rebuilt.size() < ShortString::kLimit) {
    const char c = source[pos++];
    if (c != '%') {
      rebuilt += c;
      continue;
    }
    // A name runs to the next "%", at most kSettingNameLimit bytes; without a closing "%" the
    // scan goes on after the last name byte, so a later "%" starts a new name.
    std::string name;
    while (pos < source.size() && source[pos] != '%' && name.size() < kSettingNameLimit) {
      name += source[pos++];
    }
    if (pos < source.size() && source[pos] == '%') ++pos;
    const ShortString value = settings.readSetting(name);
    if (!value.empty() && rebuilt.size() + value.size() <= ShortString::kLimit) {
      rebuilt += value.str();
    }
  }
  line = rebuilt;
}

}  // namespace kv
