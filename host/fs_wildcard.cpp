// The pattern is first rewritten the way the Windows search call does before the file system
// sees it: "?" becomes DOS_QM, a "*" followed by "." becomes DOS_STAR, and a "." followed by
// "?", "*" or the end becomes DOS_DOT. The rewritten pattern is then matched with the file
// system's rules for those three, by dynamic programming over (pattern, name) positions.
#include "host/fs_wildcard.h"

#include <string>
#include <vector>

#include "host/ascii_text.h"

namespace host {
namespace {

enum Token : int { kAnyRun = -1, kDosStar = -2, kDosQm = -3, kDosDot = -4 };

std::vector<int> rewrite(std::string_view p) {
  std::vector<int> out;
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    char next = i + 1 < p.size() ? p[i + 1] : '\0';
    if (c == '?') {
      out.push_back(kDosQm);
    } else if (c == '*') {
      out.push_back(next == '.' ? kDosStar : kAnyRun);
    } else if (c == '.' && (next == '?' || next == '*' || i + 1 == p.size())) {
      out.push_back(kDosDot);
    } else {
      out.push_back(static_cast<unsigned char>(foldAscii(c)));
    }
  }
  return out;
}

}  // namespace

bool matchesSearchPattern(std::string_view pattern, std::string_view name) {
  const std::vector<int> pat = rewrite(pattern);
  const std::string n = foldAscii(name);
  const size_t P = pat.size(), N = n.size();
  const size_t lastDot = n.rfind('.');
  // ok[p][i]: pattern from p matches name from i. Filled from the end.
  std::vector<std::vector<char>> ok(P + 1, std::vector<char>(N + 1, 0));
  ok[P][N] = 1;
  for (size_t p = P; p-- > 0;) {
    for (size_t i = N + 1; i-- > 0;) {
      const bool atEnd = i == N;
      bool m = false;
      switch (pat[p]) {
        case kAnyRun:
          m = ok[p + 1][i] || (!atEnd && ok[p][i + 1]);
          break;
        case kDosStar:  // any run that does not take the name's last dot
          m = ok[p + 1][i] || (!atEnd && i != lastDot && ok[p][i + 1]);
          break;
        case kDosQm:  // one character, or nothing before a dot or at the end
          m = (atEnd || n[i] == '.') ? ok[p + 1][i] : ok[p + 1][i + 1];
          break;
        case kDosDot:  // a dot, or nothing at the end of the name
          m = atEnd ? ok[p + 1][i] : (n[i] == '.' && ok[p + 1][i + 1]);
          break;
        default:
          m = !atEnd && static_cast<unsigned char>(n[i]) == pat[p] && ok[p + 1][i + 1];
      }
      ok[p][i] = m;
    }
  }
  return ok[0][0];
}

}  // namespace host
