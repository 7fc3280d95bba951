// resolveComponents: "." and ".." resolution for fullPath and canonicalPath.
#include "foundation/path_resolve.h"

namespace kv {

namespace {

constexpr size_t kMaxPath = 255;

void put(std::string& r, char c) {
  if (r.size() >= kMaxPath) {
    r[kMaxPath - 1] = c;
  } else {
    r.push_back(c);
  }
}

// Goes back one component: "C:\A\B" or "C:\A\B\" becomes "C:\A"; nothing goes before the first
// "\", so "C:\A" becomes "C:\".
void goUp(std::string& r) {
  const size_t firstSlash = r.find('\\');
  if (firstSlash == std::string::npos) return;
  if (r.size() > firstSlash + 1 && r.back() == '\\') r.pop_back();
  const size_t slash = r.rfind('\\');
  r.resize(slash == firstSlash ? slash + 1 : slash);
}

void removeFinalDot(std::string& r) {
  const size_t n = r.size();
  if (n <= 2 || r.back() != '.') return;
  if (r[n - 2] != '\\') {
    r.pop_back();
  } else if (r[n - 3] != ':') {
    r.resize(n - 2);
  }
}

}  // namespace

ShortString resolveComponents(std::string start, std::string_view rest, bool upperCase) {
  std::string r = start.substr(0, kMaxPath);
  int dotRun = 0;  // dots so far in a component made of dots only
  for (char c : rest) {
    if (upperCase) c = upperAscii(c);
    if (c == '.' && (dotRun > 0 || r.empty() || r.back() == '\\')) {
      ++dotRun;
      if (dotRun == 1) {
        put(r, '.');
        continue;
      }
      if (dotRun == 2 && r.back() == '.') r.pop_back();
      goUp(r);
      continue;
    }
    if (c == '\\') {
      if (dotRun == 1 && r.back() == '.') {
        r.pop_back();  // a "." component
      } else if (!(dotRun >= 2 && r.back() == '\\')) {
        put(r, c);  // (after going up to the root, the "\" is there already)
      }
      dotRun = 0;
      continue;
    }
    put(r, c);
    dotRun = 0;
  }
  removeFinalDot(r);
  return ShortString(r);
}

char driveOfFolder(std::string_view folder) {
  if (folder.size() >= 2 && folder[1] == ':') return upperAscii(folder[0]);
  return 'C';
}

}  // namespace kv
