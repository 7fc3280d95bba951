// Small byte-string helpers for the host layer: ASCII-only case folding and trimming. The layer
// sits below foundation/, so it carries its own copies of these few lines.
#pragma once

#include <string>
#include <string_view>

namespace host {

inline char foldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

inline std::string foldAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = foldAscii(c);
  return r;
}

inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  return true;
}

inline bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Removes spaces and tabs at both ends.
inline std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Cuts a text at its first zero byte, as the Windows calls see a zero-terminated string.
inline std::string_view untilNul(std::string_view s) {
  size_t n = s.find('\0');
  return n == std::string_view::npos ? s : s.substr(0, n);
}

}  // namespace host
