// Reading and writing named settings through WIN.INI, the environment and KV.INI.
#include <optional>
#include <string>

#include "foundation/settings.h"
#include "host/message_box.h"
#include "host/paths.h"
#include "host/process_info.h"
#include "host/profile.h"

namespace kv {

namespace {

std::string_view nameForUser(std::string_view name) {
  return name.substr(0, kSettingNameLimit);
}

ShortString valueOf(std::string_view text) {
  return ShortString(text.substr(0, kSettingValueLimit));
}

// An empty value is written as "no value", which deletes the key.
std::optional<std::string_view> valueToWrite(std::string_view value) {
  if (value.empty()) return std::nullopt;
  return value.substr(0, kSettingValueLimit);
}

}  // namespace

// An empty name returns empty without asking the host. A setting present in WIN.INI with an empty
// value falls through to the environment, so it reads the same as an unset one.
ShortString SettingsStore::readUserSetting(std::string_view name) const {
  const std::string_view key = nameForUser(name);
  if (key.empty()) return ShortString();
  const ShortString fromWinIni = valueOf(host::readWinIniString(kSettingsSection, key));
  if (!fromWinIni.empty()) return fromWinIni;
  return valueOf(host::getEnvironment(key).value_or(std::string()));
}

// Lookup order is WIN.INI, the environment, then (extractor only) the registry value, and only
// then the program's folder plus "KV.INI".
SettingsFilePath SettingsStore::settingsFilePath() const {
  ShortString path = readUserSetting(kSettingsFileSetting);
  if (path.empty() && flavour_ == Flavour::Extractor) path = readKeyString(kSettingsFileSetting);
  if (!path.empty()) return {path, true};
  const ShortString folder = programFolder();
  std::string shortFolder;
  // Without a short form (the folder is gone), the folder as it is.
  if (folder.empty() || host::shortPathName(folder.view(), shortFolder) != 0) {
    shortFolder = folder.str();
  }
  return {ShortString(shortFolder + std::string(kSettingsFileName)), false};
}

ShortString SettingsStore::readSetting(std::string_view name) const {
  const ShortString fromUser = readUserSetting(name);
  if (!fromUser.empty()) return fromUser;
  const SettingsFilePath file = settingsFilePath();
  // The default path is returned even when it was not found anywhere, so in the extractor this
  // setting reads back non-empty.
  if (flavour_ == Flavour::Extractor && name == kSettingsFileSetting) return file.path;
  // KV.INI is asked under the whole name, not only its first 15 bytes.
  return valueOf(host::readProfileString(file.path.view(), kSettingsSection,
                                         name.substr(0, ShortString::kLimit)));
}

bool SettingsStore::writeSetting(std::string_view name, std::string_view value) {
  const std::string_view key = nameForUser(name);
  // An empty name only calls flushProfiles and reports false.
  if (key.empty()) {
    host::flushProfiles();
    return false;
  }
  // A value found in WIN.INI or the environment is rewritten in WIN.INI, which is read first. An
  // empty value deletes only the WIN.INI key, so an environment value still reads back afterwards.
  if (!readUserSetting(key).empty()) {
    return host::writeWinIniString(kSettingsSection, key, valueToWrite(value)) == 0;
  }
  const SettingsFilePath file = settingsFilePath();
  // Recording the default path lets the next settingsFilePath report it as found.
  if (!file.found) registerSettingsFile(file.path);
  const bool written =
      host::writeProfileString(file.path.view(), kSettingsSection, key, valueToWrite(value)) == 0;
  // Clearing the flag before the box means only the first failed write of a run shows it.
  if (!written && writeWarningOn_) {
    writeWarningOn_ = false;
    host::messageBox(file.path.view(), kWriteFailureCaption, host::kBoxOk | host::kBoxIconWarning);
  }
  return written;
}

void SettingsStore::registerSettingsFile(std::string_view path) const {
  const bool written = host::writeWinIniString(kSettingsSection, kSettingsFileSetting, path) == 0;
  // The wizard has no registry fallback, so a failed WIN.INI write leaves nothing recorded.
  if (!written && flavour_ == Flavour::Extractor) writeKeyString(kSettingsFileSetting, path);
}

}  // namespace kv
