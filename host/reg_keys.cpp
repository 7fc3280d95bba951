/*
 * Builds and looks up registry key paths in the parsed sections of a hive file, where each key is
 * a section whose path begins with its hive root name. fullKeyPath makes the paths that
 * findSection, keyExists and ensureKey compare ignoring case. ensureKey adds a section for each
 * missing parent, so keyExists and findSection later see the whole chain.
 */
#include "host/reg_keys.h"

#include "host/ascii_text.h"

namespace host {

const char* hiveRootName(Hive hive) {
  switch (hive) {
    case Hive::CurrentUser:
      return "HKEY_CURRENT_USER";
    case Hive::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case Hive::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
  }
  // Reached only for a value outside the three enumerators, and then it gives the current user's
  // root.
  return "HKEY_CURRENT_USER";
}

std::string fullKeyPath(Hive hive, std::string_view path) {
  std::string out = hiveRootName(hive);
  size_t pos = 0;
  // Splitting at each backslash drops empty components, and an empty path leaves just the root
  // name.
  while (pos <= path.size()) {
    size_t end = path.find('\\', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view comp = path.substr(pos, end - pos);
    if (!comp.empty()) {
      out += '\\';
      out += comp;
    }
    pos = end + 1;
  }
  return out;
}

bool writableRegName(std::string_view name) {
  // The explicit length keeps the NUL in the set. A line break or a NUL would split or end the
  // line when the file is read back.
  return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

RegSection* findSection(std::vector<RegSection>& sections, std::string_view fullPath) {
  for (RegSection& s : sections)
    if (sameIgnoringCase(s.path, fullPath)) return &s;
  return nullptr;
}

const RegSection* findSection(const std::vector<RegSection>& sections, std::string_view fullPath) {
  return findSection(const_cast<std::vector<RegSection>&>(sections), fullPath);
}

bool keyExists(const std::vector<RegSection>& sections, std::string_view fullPath) {
  if (fullPath.find('\\') == std::string_view::npos) return true;  // a hive root
  for (const RegSection& s : sections) {
    // A section matches only when the key's path is its whole path or ends at a backslash, so
    // "...\KEY" matches "...\KEY\SUB" but not "...\KEYS".
    if (s.path.size() < fullPath.size()) continue;
    if (!sameIgnoringCase(std::string_view(s.path).substr(0, fullPath.size()), fullPath)) continue;
    if (s.path.size() == fullPath.size() || s.path[fullPath.size()] == '\\') return true;
  }
  return false;
}

RegSection& ensureKey(std::vector<RegSection>& sections, std::string_view fullPath) {
  size_t pos = fullPath.find('\\');
  while (pos != std::string_view::npos) {
    size_t next = fullPath.find('\\', pos + 1);
    // When next is npos the prefix is the whole path, so the loop also adds the key's own section,
    // with parents added before children.
    std::string_view prefix = fullPath.substr(0, next);
    if (!findSection(sections, prefix)) sections.push_back(RegSection{std::string(prefix), {}});
    pos = next;
  }
  if (RegSection* s = findSection(sections, fullPath)) return *s;
  // Only a path with no backslash, a hive root, gets here without a section.
  sections.push_back(RegSection{std::string(fullPath), {}});  // a hive root's own values
  return sections.back();
}

const RegValue* findValue(const RegSection& section, std::string_view name) {
  for (const RegValue& v : section.values)
    if (sameIgnoringCase(v.name, name)) return &v;
  return nullptr;
}

}  // namespace host
