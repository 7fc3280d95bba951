// Names and console text between the ANSI code page and UTF-8, with iconv. The code page is
// Windows-1252 unless host.ini [code page] ANSI= names another (a number such as 1250, or an
// iconv name).
#include <iconv.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "host/host_dir.h"
#include "host/paths.h"

namespace host {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One code page's two converters, open for the life of the process.
struct Converters {
  iconv_t toUtf8 = kNoConverter;
  iconv_t fromUtf8 = kNoConverter;

  explicit Converters(const std::string& name) {
    open(name);
    // An unknown code page name falls back to the default rather than losing every name.
    if (toUtf8 == kNoConverter || fromUtf8 == kNoConverter) open("WINDOWS-1252");
  }
  ~Converters() { closeBoth(); }
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;

 private:
  void open(const std::string& name) {
    closeBoth();
    toUtf8 = iconv_open("UTF-8", name.c_str());
    fromUtf8 = iconv_open(name.c_str(), "UTF-8");
  }
  void closeBoth() {
    if (toUtf8 != kNoConverter) iconv_close(toUtf8);
    if (fromUtf8 != kNoConverter) iconv_close(fromUtf8);
    toUtf8 = fromUtf8 = kNoConverter;
  }
};

std::mutex& converterMutex() {
  static std::mutex m;
  return m;
}

std::string iconvNameOf(const std::string& setting) {
  if (setting.empty()) return "WINDOWS-1252";
  bool digits = setting.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) return setting;
  if (setting == "65001") return "UTF-8";
  return "CP" + setting;
}

// Called with the mutex held.
Converters& convertersFor(const std::string& name) {
  static std::map<std::string, Converters> open;
  return open.try_emplace(name, name).first->second;
}

bool isAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Length of the UTF-8 sequence at s[0], or 1 when it is not a valid one.
size_t utf8SequenceLength(const char* s, size_t left) {
  unsigned char lead = static_cast<unsigned char>(s[0]);
  size_t n = lead >= 0xF0 && lead <= 0xF7 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  if (n > left) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
  return n;
}

// What goes in place of input that the target cannot hold. From ANSI, a byte the code page
// leaves undefined keeps its value as the code point U+0080..U+00FF; towards ANSI such a code
// point comes back as the byte, and anything else the code page lacks becomes "?".
void substitute(bool fromAnsi, char*& in, size_t& inLeft, std::string& out) {
  unsigned char b = static_cast<unsigned char>(*in);
  if (fromAnsi) {
    if (b >= 0x80) {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    } else {
      out += '?';
    }
    ++in;
    --inLeft;
    return;
  }
  size_t n = utf8SequenceLength(in, inLeft);
  if (n == 2 && b == 0xC2 && static_cast<unsigned char>(in[1]) < 0xA0)
    out += in[1];
  else
    out += '?';
  in += n;
  inLeft -= n;
}

std::string convert(std::string_view text, bool fromAnsi) {
  if (isAscii(text)) return std::string(text);
  std::lock_guard lock(converterMutex());
  Converters& c = convertersFor(iconvNameOf(hostSetting("code page", "ANSI")));
  iconv_t cd = fromAnsi ? c.toUtf8 : c.fromUtf8;
  if (cd == kNoConverter) return std::string(text);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string input(text), out;
  char* in = input.data();
  size_t inLeft = input.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    int err = errno;
    out.append(buffer, sizeof buffer - oLeft);
    if (r != static_cast<size_t>(-1)) continue;
    if (err == E2BIG) continue;
    substitute(fromAnsi, in, inLeft, out);  // EILSEQ or a cut-off sequence at the end
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace

std::string ansiToUtf8(std::string_view ansi) {
  return convert(ansi, true);
}
std::string utf8ToAnsi(std::string_view utf8) {
  return convert(utf8, false);
}

}  // namespace host
