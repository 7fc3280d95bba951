// The text rules of profile (INI) files: lookup and update of one key, keeping every other byte.
//
// A line is a section header ("[name]"), a key line ("key=value"), or anything else (comments,
// blank lines, text without "="), which is kept as it is and never matched.
#include "host/profile_text.h"

#include <optional>
#include <string>
#include <string_view>

#include "host/ascii_text.h"
#include "host/profile.h"

namespace host {
namespace {

enum class LineKind { Other, Section, Key };

struct Line {
  size_t begin = 0;  // first byte of the line
  size_t end = 0;    // end of the content, before "\r\n" or "\n"
  size_t next = 0;   // start of the following line
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

Line classify(std::string_view text, size_t begin) {
  Line line;
  line.begin = begin;
  size_t nl = text.find('\n', begin);
  line.next = nl == std::string_view::npos ? text.size() : nl + 1;
  line.end = nl == std::string_view::npos ? text.size() : nl;
  if (line.end > begin && text[line.end - 1] == '\r') --line.end;
  std::string_view content = text.substr(begin, line.end - begin);
  if (begin == 0 && content.substr(0, kUtf8Bom.size()) == kUtf8Bom)
    content.remove_prefix(kUtf8Bom.size());
  content = trimBlanks(content);
  if (content.empty() || content[0] == ';' || content[0] == '#') return line;
  if (content[0] == '[') {
    content.remove_prefix(1);
    size_t close = content.find(']');
    line.kind = LineKind::Section;
    line.name = trimBlanks(content.substr(0, close));
    return line;
  }
  size_t eq = content.find('=');
  if (eq == std::string_view::npos) return line;
  line.kind = LineKind::Key;
  line.name = trimBlanks(content.substr(0, eq));
  line.value = trimBlanks(content.substr(eq + 1));
  return line;
}

// Calls visit(line, inWantedSection) for every line; stops when visit returns false.
template <typename Visit>
void forEachLine(std::string_view text, std::string_view section, Visit visit) {
  bool inSection = false;
  for (size_t pos = 0; pos < text.size();) {
    Line line = classify(text, pos);
    if (line.kind == LineKind::Section) inSection = sameIgnoringCase(line.name, section);
    if (!visit(line, inSection)) return;
    pos = line.next;
  }
}

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::string_view lineBreakOf(std::string_view text) {
  size_t nl = text.find('\n');
  if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') return "\r\n";
  return "\n";
}

// A name or value is cut at a line break so that no write can add lines of its own.
std::string_view oneLine(std::string_view s) {
  size_t cut = s.find_first_of(std::string_view("\r\n\0", 3));
  return cut == std::string_view::npos ? s : s.substr(0, cut);
}

// Whether the last line of a text that ends with a line break holds only blanks.
bool lastLineBlank(std::string_view text) {
  text.remove_suffix(1);
  size_t start = text.rfind('\n');
  std::string_view last = text.substr(start == std::string_view::npos ? 0 : start + 1);
  if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
  return trimBlanks(last).empty();
}

std::string deleteKey(std::string_view text, std::string_view section, std::string_view key) {
  std::string out;
  out.reserve(text.size());
  forEachLine(text, section, [&](const Line& line, bool inSection) {
    bool match = inSection && line.kind == LineKind::Key && sameIgnoringCase(line.name, key);
    if (!match) out.append(text.substr(line.begin, line.next - line.begin));
    return true;
  });
  return out;
}

std::string setKey(std::string_view text, std::string_view section, std::string_view key,
                   std::string_view value) {
  std::string_view nl = lineBreakOf(text);
  std::optional<Line> found;          // the key line to replace
  std::optional<Line> lastInSection;  // last non-blank line of the first wanted section
  bool sectionSeen = false, sectionClosed = false;
  forEachLine(text, section, [&](const Line& line, bool inSection) {
    if (line.kind == LineKind::Section && sectionSeen && !inSection) sectionClosed = true;
    if (!inSection) return true;
    if (line.kind == LineKind::Key && sameIgnoringCase(line.name, key)) {
      found = line;
      return false;
    }
    if (line.kind == LineKind::Section) sectionSeen = true;
    bool blank = trimBlanks(text.substr(line.begin, line.end - line.begin)).empty();
    if (!sectionClosed && !blank) lastInSection = line;
    return true;
  });
  std::string out(text);
  if (found) {
    std::string replacement = std::string(found->name) + "=" + std::string(value);
    out.replace(found->begin, found->end - found->begin, replacement);
    return out;
  }
  std::string keyLine = std::string(key) + "=" + std::string(value);
  if (lastInSection) {
    if (lastInSection->next > lastInSection->end)
      out.insert(lastInSection->next, keyLine + std::string(nl));
    else
      out.insert(lastInSection->next, std::string(nl) + keyLine);
    return out;
  }
  if (!out.empty()) {
    if (out.back() != '\n') out += nl;
    if (!lastLineBlank(out)) out += nl;  // a blank line between sections
  }
  out += "[" + std::string(section) + "]" + std::string(nl) + keyLine + std::string(nl);
  return out;
}

}  // namespace

bool validProfileNames(std::string_view section, std::string_view key) {
  return !trimBlanks(section).empty() && !trimBlanks(key).empty() &&
         oneLine(section).size() == section.size() && oneLine(key).size() == key.size() &&
         section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos;
}

std::string profileLookup(std::string_view text, std::string_view section, std::string_view key) {
  std::string result;
  if (!validProfileNames(section, key)) return result;
  section = trimBlanks(section);
  key = trimBlanks(key);
  forEachLine(text, section, [&](const Line& line, bool inSection) {
    if (inSection && line.kind == LineKind::Key && sameIgnoringCase(line.name, key)) {
      result = unquote(line.value);
      return false;
    }
    return true;
  });
  return result;
}

std::string profileUpdate(std::string_view text, std::string_view section, std::string_view key,
                          std::optional<std::string_view> value) {
  if (!validProfileNames(section, key)) return std::string(text);
  section = trimBlanks(section);
  key = trimBlanks(key);
  if (!value) return deleteKey(text, section, key);
  return setKey(text, section, key, oneLine(*value));
}

}  // namespace host
