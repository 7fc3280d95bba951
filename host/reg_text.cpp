// The .reg text of a registry hive: parsing (tolerant: a line it cannot read is skipped) and
// printing (header, "[KEY\PATH]" sections, "name"="text", @= for the default value,
// dword:0000000n, hex: and hex(n): for everything else).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/ascii_text.h"
#include "host/registry.h"

namespace host {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kLineBreak = "\r\n";

// A hive saved as UTF-16LE (as an editor on Windows may do) is narrowed to bytes; characters
// above 0xFF become "?".
std::string narrowUtf16(std::string_view text) {
  std::string out;
  // Starting at 2 skips the FF FE byte order mark. Each pair is a little-endian unit, and an odd
  // last byte is dropped.
  for (size_t i = 2; i + 1 < text.size(); i += 2) {
    unsigned c = static_cast<unsigned char>(text[i]) | static_cast<unsigned char>(text[i + 1]) << 8;
    out += c < 0x100 ? static_cast<char>(c) : '?';
  }
  return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  // A final line break adds no empty last line. The CR before each LF is removed, so CRLF and LF
  // files split alike.
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
bool readQuoted(std::string_view s, size_t& pos, std::string& out) {
  ++pos;
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == '"') return true;
    // A backslash takes the next character as it is, undoing quoted()'s escaping. An unclosed
    // quote returns false.
    if (c == '\\' && pos < s.size()) c = s[pos++];
    out += c;
  }
  return false;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = foldAscii(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool readHexBytes(std::string_view s, std::string& out) {
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (isBlank(s[i]) || s[i] == '\\')) ++i;
    if (i == s.size()) break;
    int hi = hexDigit(s[i]);
    int lo = i + 1 < s.size() ? hexDigit(s[i + 1]) : -1;
    if (hi < 0) return false;
    // A lone digit is taken as the whole byte, so "0a,1" gives 0x0A and then 0x01.
    if (lo < 0) {  // a single digit
      out += static_cast<char>(hi);
      ++i;
    } else {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    while (i < s.size() && isBlank(s[i])) ++i;
    // Each byte must be followed by a comma or by the end. A trailing comma is accepted, and empty
    // input gives no bytes and true.
    if (i < s.size() && s[i] != ',') return false;
    ++i;
  }
  return true;
}

bool readData(std::string_view s, RegValue& value) {
  s = trimBlanks(s);
  if (!s.empty() && s[0] == '"') {
    size_t pos = 0;
    std::string text;
    if (!readQuoted(s, pos, text)) return false;
    value.type = kRegSz;
    // Exactly one zero byte is added, the REG_SZ layout that setString also keeps.
    value.data = text + '\0';
    return true;
  }
  // Folding lets "dword:" and "DWORD:" both match, while the digits are still read from the
  // unfolded s.
  std::string lower = foldAscii(s);
  if (lower.rfind("DWORD:", 0) == 0) {
    std::string_view digits = trimBlanks(s.substr(6));
    // At most eight hex digits, so n fits in 32 bits. The bytes are stored low first, so
    // dword:00000102 gives 02 01 00 00.
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t n = 0;
    for (char c : digits) {
      int d = hexDigit(c);
      if (d < 0) return false;
      n = n * 16 + static_cast<uint32_t>(d);
    }
    value.type = kRegDword;
    value.data.clear();
    for (int b = 0; b < 4; ++b) value.data += static_cast<char>((n >> (8 * b)) & 0xFF);
    return true;
  }
  if (lower.rfind("HEX:", 0) == 0) {
    value.type = kRegBinary;
    // The bytes are appended to value.data, which is empty in a fresh RegValue.
    return readHexBytes(s.substr(4), value.data);
  }
  if (lower.rfind("HEX(", 0) == 0) {
    size_t close = s.find(')');
    if (close == std::string_view::npos || close + 1 >= s.size() || s[close + 1] != ':')
      return false;
    uint32_t type = 0;
    // The digits between "hex(" and ")" give the type in hex, so hex(2): sets kRegExpandSz.
    std::string_view digits = s.substr(4, close - 4);
    if (digits.empty() || digits.size() > 8) return false;
    for (char c : digits) {
      int d = hexDigit(c);
      if (d < 0) return false;
      type = type * 16 + static_cast<uint32_t>(d);
    }
    value.type = type;
    return readHexBytes(s.substr(close + 2), value.data);
  }
  return false;
}

bool readValueLine(std::string_view line, RegValue& value) {
  size_t pos = 0;
  // Indexing line[0] needs a non-empty line, and parseRegText passes only lines that start with a
  // quote or @. An "@" leaves the name empty, which marks the default value.
  if (line[0] == '@') {
    pos = 1;
  } else if (!readQuoted(line, pos, value.name)) {
    return false;
  }
  while (pos < line.size() && isBlank(line[pos])) ++pos;
  if (pos >= line.size() || line[pos] != '=') return false;
  return readData(line.substr(pos + 1), value);
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Escapes exactly the two characters readQuoted unescapes, so names and texts read back
    // unchanged.
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string hexList(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Two lowercase hex digits and the terminator fill buf's 4 bytes.
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
    if (i) out += ',';
    out += buf;
  }
  return out;
}

// REG_SZ data prints as a quoted text when it reads back byte for byte the same.
bool printableAsText(std::string_view data) {
  // A quoted text cannot hold a line break or an inner NUL, and readData appends exactly one zero
  // byte. Any other REG_SZ data therefore prints as hex(1): so that its bytes are kept.
  if (data.empty() || data.back() != '\0') return false;
  data.remove_suffix(1);
  return data.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string formatData(const RegValue& v) {
  if (v.type == kRegSz && printableAsText(v.data))
    return quoted(std::string_view(v.data).substr(0, v.data.size() - 1));
  // DWORD data that is not exactly 4 bytes falls through to hex(4):.
  if (v.type == kRegDword && v.data.size() == 4) {
    uint32_t n = 0;
    // Rebuilds the number from its little-endian bytes, the reverse of readData.
    for (int b = 3; b >= 0; --b) n = n << 8 | static_cast<unsigned char>(v.data[b]);
    char buf[16];
    std::snprintf(buf, sizeof buf, "dword:%08x", n);
    return buf;
  }
  if (v.type == kRegBinary) return "hex:" + hexList(v.data);
  char buf[24];
  // Every other type prints its number in hex, such as "hex(2):" for kRegExpandSz.
  std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
  return buf + hexList(v.data);
}

}  // namespace

std::vector<RegSection> parseRegText(std::string_view text) {
  std::string narrowed;
  // FF FE at the start marks UTF-16LE text, which is narrowed before the UTF-8 byte order mark
  // check that follows.
  if (text.size() >= 2 && text[0] == '\xFF' && text[1] == '\xFE') {
    narrowed = narrowUtf16(text);
    text = narrowed;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<RegSection> sections;
  RegSection* current = nullptr;
  std::vector<std::string_view> lines = splitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = trimBlanks(lines[i]);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // The last "]" ends the path, and a header with no "]" keeps the rest of the line.
      size_t close = line.rfind(']');
      std::string_view path =
          trimBlanks(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      // Clearing current first means values under a deletion entry are dropped instead of being
      // added to the previous section.
      current = nullptr;
      if (!path.empty() && path[0] == '-') continue;  // a deletion entry, nothing to keep
      sections.push_back(RegSection{std::string(path), {}});
      // The pointer is taken right after each push_back, because growing the vector moves the
      // sections already stored.
      current = &sections.back();
      continue;
    }
    // Value lines before the first section are ignored, as are lines that start with any other
    // character.
    if (!current || (line[0] != '"' && line[0] != '@')) continue;
    // hex data may go on over lines that end with a backslash
    std::string joined(line);
    // Lines are joined only while the line ends in a backslash and holds no =", so a quoted text
    // ending in a backslash is not continued.
    while (!joined.empty() && joined.back() == '\\' && i + 1 < lines.size() &&
           joined.find("=\"") == std::string::npos) {
      joined.pop_back();
      joined += trimBlanks(lines[++i]);
    }
    RegValue value;
    // A value line that fails to read is dropped, and parsing goes on with the next line.
    if (readValueLine(joined, value)) current->values.push_back(std::move(value));
  }
  return sections;
}

std::string formatRegText(const std::vector<RegSection>& sections) {
  std::string out(kHeader);
  out += kLineBreak;
  for (const RegSection& section : sections) {
    // A blank line comes before each section, and every line ends in CRLF.
    out += kLineBreak;
    out += "[" + section.path + "]";
    out += kLineBreak;
    for (const RegValue& v : section.values) {
      out += v.name.empty() ? std::string("@") : quoted(v.name);
      out += "=" + formatData(v);
      out += kLineBreak;
    }
  }
  return out;
}

}  // namespace host
