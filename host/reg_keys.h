// Internal: key paths within the parsed sections of a hive file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/registry.h"

namespace host {

// "HKEY_CURRENT_USER" and its kin, as the sections of a hive file begin.
const char* hiveRootName(Hive hive);

// "HKEY_CURRENT_USER\SOFTWARE\KESTROVA" for a key path such as "SOFTWARE\KESTROVA\" (empty
// components dropped).
std::string fullKeyPath(Hive hive, std::string_view path);

// Whether a key path or value name can be written to a hive file and read back.
bool writableRegName(std::string_view name);

// The first section of that path (ignoring case), or nullptr.
RegSection* findSection(std::vector<RegSection>& sections, std::string_view fullPath);
const RegSection* findSection(const std::vector<RegSection>& sections, std::string_view fullPath);

// A key exists when it has a section, when a section lies below it, or when it is the root.
bool keyExists(const std::vector<RegSection>& sections, std::string_view fullPath);

// Adds the sections the key and its parents lack; returns the key's section.
RegSection& ensureKey(std::vector<RegSection>& sections, std::string_view fullPath);

// The first value of that name (ignoring case), or nullptr.
const RegValue* findValue(const RegSection& section, std::string_view name);

}  // namespace host
