// The settings store: named settings looked up in WIN.INI (section "KESTROVA"), then the
// environment, then the shared settings file KV.INI.
//
// KV.INI's own location is the setting "KESTROVA": from WIN.INI, the environment, (extractor
// only) the registry value HKEY_CURRENT_USER\SOFTWARE\KESTROVA\KESTROVA, or by default the
// program's folder. The store keeps no cache: every call asks the host's profile, environment
// and registry services. Its one piece of state is the write-failure warning flag: the first
// failed write of KV.INI in a run shows a warning box, later ones are silent.
//
// Each program's main creates one SettingsStore for its flavour and passes it by reference.
#pragma once

#include <string_view>

#include "foundation/bounded_string.h"
#include "foundation/flavour.h"

namespace kv {

// Setting names are looked up in WIN.INI and the environment, and written, under their first 15
// bytes. Values are at most 253 bytes: longer ones are cut, on reading as on writing.
constexpr size_t kSettingNameLimit = 15;
constexpr size_t kSettingValueLimit = 253;

// The section of WIN.INI and KV.INI, and the setting naming KV.INI.
inline constexpr std::string_view kSettingsSection = "KESTROVA";
inline constexpr std::string_view kSettingsFileSetting = "KESTROVA";
// The key under HKEY_CURRENT_USER used by the extractor.
inline constexpr std::string_view kSettingsRegistryKey = "SOFTWARE\\KESTROVA";
inline constexpr std::string_view kSettingsFileName = "KV.INI";
inline constexpr std::string_view kWriteFailureCaption = "Unable to write to INI file";

struct SettingsFilePath {
  ShortString path;
  bool found = false;  // false: the default in the program's folder
};

class SettingsStore {
 public:
  explicit SettingsStore(Flavour flavour) : flavour_(flavour) {}

  Flavour flavour() const { return flavour_; }
  // The write-failure warning flag: on until the first failed write of KV.INI.
  bool writeWarningOn() const { return writeWarningOn_; }

  // WIN.INI, then the environment.
  ShortString readUserSetting(std::string_view name) const;
  // Where KV.INI is.
  SettingsFilePath settingsFilePath() const;
  // The full lookup; empty when the setting is set nowhere. In the extractor the setting
  // "KESTROVA" is KV.INI's path itself.
  ShortString readSetting(std::string_view name) const;
  // Stores a setting (an empty value deletes it) where readSetting would find it: WIN.INI when
  // it comes from WIN.INI or the environment, else KV.INI (registering its default location
  // first). False for an empty name and for a failed write.
  bool writeSetting(std::string_view name, std::string_view value);
  // Records KV.INI's path in WIN.INI (in the extractor, in the registry when that fails).
  void registerSettingsFile(std::string_view path) const;

  // String values under HKEY_CURRENT_USER\SOFTWARE\KESTROVA (the extractor's).
  static ShortString readKeyString(std::string_view valueName);
  static void writeKeyString(std::string_view valueName, std::string_view value);

  // The running program's folder, ending with "\"; empty when its path has no "\" or ":".
  static ShortString programFolder();
  // The operating system's major version number.
  static unsigned windowsMajorVersion();

 private:
  Flavour flavour_;
  bool writeWarningOn_ = true;
};

}  // namespace kv
