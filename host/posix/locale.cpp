// Locale data from LC_TIME through a locale object of its own (the process's global locale
// stays "C"), overridable in host.ini [locale].
#include "host/locale.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "host/ascii_text.h"
#include "host/host_dir.h"
#include "host/locale_text.h"
#include "host/paths.h"
#include "host/syscalls.h"

namespace host {
namespace {

// US English values where no locale says otherwise, as on a Windows machine set up in English.
constexpr const char* kDefaultShortDate = "M/d/yyyy";

std::string firstEnvironment(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (const char* v = std::getenv(name); v && *v) return v;
  return {};
}

std::string timeLocaleName() {
  return firstEnvironment({"LC_ALL", "LC_TIME", "LANG"});
}

bool isPlainLocale(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// An item of the time locale, converted to ANSI; empty when the locale is not installed.
std::string timeItem(nl_item item) {
  std::string name = timeLocaleName();
  locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, isPlainLocale(name) ? "C" : name.c_str(),
                           static_cast<locale_t>(0));
  if (!loc) loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  if (!loc) return {};
  std::string value = nl_langinfo_l(item, loc);
  std::string codeset = foldAscii(nl_langinfo_l(CODESET, loc));
  freelocale(loc);
  if (codeset == "UTF-8" || codeset == "UTF8") value = utf8ToAnsi(value);
  return value;
}

// Whether LC_TIME names a locale that is installed here.
bool timeLocaleInstalled() {
  std::string name = timeLocaleName();
  if (isPlainLocale(name)) return false;
  locale_t loc = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(0));
  if (!loc) return false;
  freelocale(loc);
  return true;
}

}  // namespace

std::string shortDateFormat() {
  std::string value = hostSetting("locale", "ShortDate");
  if (!value.empty()) return value;
  if (!timeLocaleInstalled()) return kDefaultShortDate;
  std::string picture = pictureFromStrftime(timeItem(D_FMT));
  return picture.empty() ? kDefaultShortDate : picture;
}

std::string dateSeparator() {
  std::string value = hostSetting("locale", "DateSeparator");
  if (!value.empty()) return value;
  std::string sep = separatorOfPicture(shortDateFormat());
  return sep.empty() ? "/" : sep;
}

std::string timeSeparator() {
  std::string value = hostSetting("locale", "TimeSeparator");
  if (!value.empty()) return value;
  std::string sep = timeSeparatorOfStrftime(timeItem(T_FMT));
  return sep.empty() ? ":" : sep;
}

std::string shortDayName(int dayOfWeek) {
  if (dayOfWeek < 0 || dayOfWeek > 6) return {};
  return timeItem(static_cast<nl_item>(ABDAY_1 + dayOfWeek));
}

std::string shortMonthName(int month) {
  if (month < 1 || month > 12) return {};
  return timeItem(static_cast<nl_item>(ABMON_1 + month - 1));
}

std::string longMonthName(int month) {
  if (month < 1 || month > 12) return {};
  return timeItem(static_cast<nl_item>(MON_1 + month - 1));
}

uint16_t defaultLanguageId() {
  return languageIdFromLocaleName(firstEnvironment({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

unsigned osMajorVersion() {
  struct utsname u {};
  if (syscalls().uname(&u) != 0) return 0;
  return static_cast<unsigned>(std::strtoul(u.release, nullptr, 10));
}

std::string tempFolder() {
  std::string dir = firstEnvironment({"TMPDIR"});
  if (dir.empty()) dir = "/tmp";
  std::string win = toWindowsPath(dir);
  if (!win.empty() && win.back() != '\\') win += '\\';
  return win;
}

}  // namespace host
