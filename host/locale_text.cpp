/*
 * Turns host locale text into Windows locale values without any host call. Strftime date formats
 * become picture strings, and separators are read from a picture or from a strftime time format.
 * Locale names map to language identifiers through two fixed tables. The functions are independent
 * and keep no state.
 */
#include "host/locale_text.h"

#include <array>

#include "host/ascii_text.h"

namespace host {
namespace {

// The letters a picture reads as fields; when they appear as literal text, they must be quoted.
bool isPictureLetter(char c) {
  return c == 'd' || c == 'M' || c == 'y' || c == 'g';
}

struct Language {
  const char* code;
  uint16_t primary;
};

// ISO 639-1 code -> Windows primary language.
constexpr std::array<Language, 46> kLanguages{{
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"no", 0x14}, {"nb", 0x14}, {"nn", 0x14}, {"pl", 0x15}, {"pt", 0x16},
    {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sr", 0x1A}, {"bs", 0x1A}, {"sk", 0x1B},
    {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"id", 0x21}, {"uk", 0x22},
    {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29},
    {"vi", 0x2A}, {"eu", 0x2D}, {"hi", 0x39}, {"gl", 0x56},
}};

// A full locale name and its sublanguage number, which goes into bits 10 to 15 of the identifier.
struct Sublanguage {
  const char* locale;
  uint16_t sub;
};

// Countries whose Windows sublanguage is not the language's default (1).
constexpr std::array<Sublanguage, 25> kSublanguages{{
    {"en_GB", 2}, {"en_AU", 3}, {"en_CA", 4}, {"en_NZ", 5}, {"en_IE", 6},
    {"en_ZA", 7}, {"de_CH", 2}, {"de_AT", 3}, {"de_LU", 4}, {"de_LI", 5},
    {"fr_BE", 2}, {"fr_CA", 3}, {"fr_CH", 4}, {"fr_LU", 5}, {"es_ES", 3},
    {"es_MX", 2}, {"it_CH", 2}, {"nl_BE", 2}, {"pt_PT", 2}, {"sv_FI", 2},
    {"zh_CN", 2}, {"zh_HK", 3}, {"zh_SG", 4}, {"nn_NO", 2}, {"ko_KR", 1},
}};

}  // namespace

std::string pictureFromStrftime(std::string_view format) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // Plain characters and a lone trailing '%' are copied. Picture letters and apostrophes are
    // wrapped in apostrophes so they stay literal: a literal "d" becomes "'d'".
    if (c != '%' || i + 1 == format.size()) {
      if (isPictureLetter(c) || c == '\'')
        out += std::string("'") + c + "'";
      else
        out += c;
      continue;
    }
    char f = format[++i];
    // Padding and alternative modifiers are skipped, so "%-d" still gives "dd". A modifier at the
    // very end stops the conversion.
    if (f == 'E' || f == 'O' || f == '-' || f == '_' || f == '0') {  // modifiers
      if (i + 1 == format.size()) break;
      f = format[++i];
    }
    switch (f) {
      case 'd':
        out += "dd";
        break;
      case 'e':
        out += "d";
        break;
      case 'm':
        out += "MM";
        break;
      case 'b':
      case 'h':
        out += "MMM";
        break;
      case 'B':
        out += "MMMM";
        break;
      case 'y':
        out += "yy";
        break;
      case 'Y':
        out += "yyyy";
        break;
      case 'a':
        out += "ddd";
        break;
      case 'A':
        out += "dddd";
        break;
      case 'D':
        out += "MM/dd/yy";
        break;
      case 'F':
        out += "yyyy-MM-dd";
        break;
      case '%':
        out += '%';
        break;
      default:
        // Conversions with no date meaning, such as "%H", add nothing, but the text around them is
        // kept.
        break;  // nothing a short date shows
    }
  }
  return out;
}

std::string separatorOfPicture(std::string_view picture) {
  bool inQuote = false, seenField = false;
  for (char c : picture) {
    if (c == '\'') {
      inQuote = !inQuote;
      continue;
    }
    if (!inQuote && isPictureLetter(c)) {
      seenField = true;
      continue;
    }
    // Returns the first character after a field that is not a space and not a letter outside
    // quotes. "M/d/yyyy" gives "/" and "yyyy MM" gives empty.
    if (seenField && c != ' ') return std::string(1, c);
  }
  return {};
}

std::string timeSeparatorOfStrftime(std::string_view format) {
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    char f = format[i + 1];
    if (f == 'T' || f == 'R' || f == 'r') return ":";
    // The character right after an hour conversion is the separator unless it starts another
    // conversion. "%H.%M" gives "."; "%H%M" gives empty.
    if ((f == 'H' || f == 'I' || f == 'k' || f == 'l') && i + 2 < format.size() &&
        format[i + 2] != '%')
      return std::string(1, format[i + 2]);
  }
  return {};
}

uint16_t languageIdFromLocaleName(std::string_view name) {
  // Drops the codeset and modifier: "de_DE.UTF-8@euro" becomes "de_DE".
  name = name.substr(0, name.find_first_of(".@"));
  std::string lang(name.substr(0, name.find('_')));
  // Only the language part is lowercased for the table. The sublanguage match compares the whole
  // name, ignoring case.
  for (char& c : lang) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const Language& l : kLanguages) {
    if (lang != l.code) continue;
    uint16_t sub = 1;
    for (const Sublanguage& s : kSublanguages)
      if (sameIgnoringCase(name, s.locale)) sub = s.sub;
    // "de_AT" gives sub 3 and primary 0x07, so 3<<10 | 0x07 = 0x0C07.
    return static_cast<uint16_t>(sub << 10 | l.primary);
  }
  // "C", "POSIX" and an empty name end here because their language part is not in the table.
  return 0x0409;
}

}  // namespace host
