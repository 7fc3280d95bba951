// buildTargetName: a DOS copy/rename target built from the right, component by component.
#include <string>

#include "foundation/wildcard.h"

namespace kv {

namespace {

constexpr int kMaxName = 255;

// The folder part of the source (up to and including its last "\" or ":") put in front of a
// target that has no folder of its own; after the target's drive when it has one.
void prependSourceFolder(std::string& target, const std::string& source) {
  const size_t end = source.find_last_of("\\:");
  if (end == std::string::npos) return;
  std::string part = source.substr(0, end + 1);
  const size_t targetColon = target.find(':');
  if (targetColon != std::string::npos) {
    const size_t sourceColon = part.find(':');
    if (sourceColon != std::string::npos) part.erase(0, sourceColon + 1);
    target.insert(targetColon + 1, part);
  } else {
    target.insert(0, part);
  }
  if (target.size() > static_cast<size_t>(kMaxName)) target.resize(kMaxName);
}

}  // namespace

ShortString buildTargetName(std::string_view sourceName, std::string_view targetPattern) {
  // All positions below are 1-based: s(p) is source[p - 1].
  const std::string source(sourceName.substr(0, kMaxName));
  std::string r(targetPattern.substr(0, kMaxName));
  const int sourceLength = static_cast<int>(source.size());
  auto s = [&](int p) { return source[p - 1]; };
  auto at = [&](int p) -> char& { return r[p - 1]; };

  int i = sourceLength;
  int j = static_cast<int>(r.size());
  bool firstPass = true;
  while (j > 0) {
    const char separator = firstPass ? '.' : '\\';
    int iEnd = i;
    while (i > 0 && s(i) != '\\' && s(i) != separator && s(i) != ':') --i;
    char c = (i == 0 || s(i) == ':') ? '\\' : s(i);
    if (firstPass && c != '.') {
      // The source's last component has no extension: align with an empty one after its end.
      c = '.';
      i = iEnd = sourceLength + 1;
    }
    const int jEnd = j;
    // The dot of the target's extension is looked for within its last component only, so a dot
    // in a folder name of the target does not pass for the extension.
    while (j > 0 && at(j) != c && at(j) != ':' && !(c == '.' && at(j) == '\\')) --j;
    if (c == '.' && (j == 0 || at(j) != '.')) {
      // No extension in the target: the source's extension is dropped and the next pass aligns
      // the target's last component with the source's base name.
      j = jEnd;
    } else {
      for (int k = jEnd; k >= j + 1; --k) {
        const int q = i + (k - j);
        if (at(k) == '*') {
          const int m = iEnd - q;
          if (static_cast<int>(r.size()) + m <= kMaxName) {
            if (m > 0) r.insert(static_cast<size_t>(k), source.substr(static_cast<size_t>(q), m));
            at(k) = '?';
          }
        }
        if (at(k) == '?') {
          if (k - j > iEnd - i) {
            r.erase(static_cast<size_t>(k - 1), 1);
          } else {
            at(k) = s(q);
          }
        }
      }
      if (j > 0) --j;
    }
    if (i > 0) --i;
    firstPass = false;
  }
  if (r.find('\\') == std::string::npos) prependSourceFolder(r, source);
  return ShortString(r);
}

}  // namespace kv
