// matchFileName and its parts: prefix, middle and suffix of a pattern part around its first and
// last "*".
#include <string>

#include "foundation/wildcard.h"

namespace kv {

namespace {

constexpr size_t kMaxName = 255;

bool sameChar(char patternChar, char textChar) {
  return patternChar == '?' || patternChar == textChar;
}

// pattern[pFirst .. pFirst+length-1] against text[tFirst ..], 1-based; false when the text is
// too short.
bool matchesAt(std::string_view pattern, int pFirst, int length, std::string_view text,
               int tFirst) {
  if (tFirst < 1 || tFirst + length - 1 > static_cast<int>(text.size())) return false;
  for (int k = 0; k < length; ++k) {
    if (!sameChar(pattern[pFirst - 1 + k], text[tFirst - 1 + k])) return false;
  }
  return true;
}

}  // namespace

int findSegment(std::string_view pattern, int first, int last, std::string_view text, int from,
                int to) {
  if (to < from) return 0;
  if (first < 1 || last < first || last > static_cast<int>(pattern.size())) return 0;
  // Leading "?" match anything, so the comparison may start after them.
  int i = first;
  while (i < last && pattern[i - 1] == '?') ++i;
  if (pattern[i - 1] == '?') return from;
  const int skipped = i - first;
  for (int p = from; p <= to; ++p) {
    if (matchesAt(pattern, i, last - i + 1, text, p + skipped)) return p;
  }
  return 0;
}

bool matchPart(std::string_view pattern, std::string_view text) {
  const int patternLength = static_cast<int>(pattern.size());
  const int n = static_cast<int>(text.size());
  const size_t star = pattern.find('*');
  if (star == std::string_view::npos) {
    return patternLength == n && matchesAt(pattern, 1, n, text, 1);
  }
  const int firstStar = static_cast<int>(star) + 1;
  // The last "*" is looked for no further left than two places after the first, so "**" keeps
  // its second star as an ordinary character.
  int lastStar = 0;
  for (int k = patternLength; k >= firstStar + 2; --k) {
    if (pattern[k - 1] == '*') {
      lastStar = k;
      break;
    }
  }
  const int prefixLength = firstStar - 1;
  const int suffixFirst = (lastStar != 0 ? lastStar : firstStar) + 1;
  const int suffixLength = patternLength - suffixFirst + 1;

  if (prefixLength > n || !matchesAt(pattern, 1, prefixLength, text, 1)) return false;
  int suffixStart = n + 1;
  if (suffixLength > 0) {
    suffixStart = n - suffixLength + 1;
    // Prefix and suffix may not overlap: A*A does not match A.
    if (suffixStart < prefixLength + 1) return false;
    if (!matchesAt(pattern, suffixFirst, suffixLength, text, suffixStart)) return false;
  }
  if (lastStar == 0) return true;
  // Both ends are anchored, so the leftmost place of the middle is as good as any.
  const int middleLength = lastStar - firstStar - 1;
  return findSegment(pattern, firstStar + 1, lastStar - 1, text, prefixLength + 1,
                     suffixStart - middleLength) != 0;
}

bool matchFileName(std::string_view pattern, std::string_view name, Flavour flavour) {
  if (pattern.size() > kMaxName || name.size() > kMaxName) return false;
  const std::string p = upperAscii(pattern);
  const std::string n = upperAscii(name);
  const size_t patternDot = p.rfind('.');
  if (patternDot == std::string::npos) return matchPart(p, n);

  const std::string_view patternBase = std::string_view(p).substr(0, patternDot);
  const std::string_view patternExt = std::string_view(p).substr(patternDot + 1);
  const size_t nameDot = n.rfind('.');
  if (nameDot != std::string::npos) {
    return matchPart(patternBase, std::string_view(n).substr(0, nameDot)) &&
           matchPart(patternExt, std::string_view(n).substr(nameDot + 1));
  }
  // A name without a dot has an empty extension that only "*" (and, in the extractor, a pattern
  // ending with the dot) accepts.
  const bool extensionAcceptsNone =
      patternExt == "*" || (flavour == Flavour::Extractor && patternExt.empty());
  return extensionAcceptsNone && matchPart(patternBase, n);
}

}  // namespace kv
