// The settings store's registry values and the facts about the running program.
#include <string>

#include "foundation/settings.h"
#include "host/locale.h"
#include "host/process_info.h"
#include "host/registry.h"

namespace kv {

namespace {

// Sizes of the enumeration buffers: a longer value name or value makes the enumeration report
// an error, which ends it.
constexpr size_t kValueNameBuffer = 1024;
constexpr size_t kValueDataBuffer = 1025;
// A REG_SZ value is written as at most 254 bytes and its zero byte.
constexpr size_t kRegistryTextLimit = 254;

}  // namespace

ShortString SettingsStore::readKeyString(std::string_view valueName) {
  host::RegKey key;
  if (key.open(host::Hive::CurrentUser, kSettingsRegistryKey) != 0) return ShortString();
  ShortString result;
  host::RegValue value;
  for (uint32_t index = 0; key.enumValue(index, value) == 0; ++index) {
    if (value.name.size() > kValueNameBuffer || value.data.size() > kValueDataBuffer) break;
    if (value.type == host::kRegSz && equalsIgnoreCase(value.name, valueName)) {
      result = std::string_view(value.data).substr(0, value.data.find('\0'));
      break;
    }
  }
  key.close();
  return result;
}

void SettingsStore::writeKeyString(std::string_view valueName, std::string_view value) {
  host::RegKey key;
  if (key.create(host::Hive::CurrentUser, kSettingsRegistryKey) != 0) return;
  key.setString(valueName, value.substr(0, kRegistryTextLimit));
  key.close();
}

ShortString SettingsStore::programFolder() {
  const std::string program = host::programFileName();
  const size_t end = program.find_last_of("\\:");
  if (end == std::string::npos) return ShortString();
  return ShortString(std::string_view(program).substr(0, end + 1));
}

unsigned SettingsStore::windowsMajorVersion() {
  return host::osMajorVersion();
}

}  // namespace kv
