/*
 * Tests the locale layer that answers Windows date, time, language and system queries from the
 * POSIX locale, environment variables, host.ini and uname. Pure text conversions are tested alone.
 * For each test, the Locale fixture clears LC_ALL and LC_MESSAGES and sets LC_TIME to C, so
 * results do not depend on the machine. ScopedEnv restores the variables afterwards.
 */
#include "host/locale.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstring>
#include <string>

#include "host/locale_text.h"
#include "host/syscalls.h"
#include "tests/host/host_fixture.h"

namespace {

using hosttest::HostFixture;
using hosttest::ScopedEnv;

TEST(LocaleText, StrftimeFormatsBecomePictures) {
  struct Case {
    const char* format;
    const char* picture;
    const char* separator;
  } cases[] = {
      {"%d.%m.%Y", "dd.MM.yyyy", "."}, {"%m/%d/%y", "MM/dd/yy", "/"},
      {"%Y-%m-%d", "yyyy-MM-dd", "-"}, {"%e/%m/%Y", "d/MM/yyyy", "/"},
      {"%F", "yyyy-MM-dd", "-"},       {"%D", "MM/dd/yy", "/"},
      {"%d %b %Y", "dd MMM yyyy", ""}, {"%Od.%Om.%EY", "dd.MM.yyyy", "."},
      {"day %d", "'d'a'y' dd", ""},    {"%", "%", ""},
  };
  for (const Case& c : cases) {
    // Each strftime conversion becomes its picture letters, E and O modifiers are dropped, and
    // other letters are quoted. The separator is the single character between date fields, and it
    // is empty when fields are split by spaces or absent.
    EXPECT_EQ(host::pictureFromStrftime(c.format), c.picture) << c.format;
    EXPECT_EQ(host::separatorOfPicture(c.picture), c.separator) << c.format;
  }
  struct TimeCase {
    const char* format;
    const char* separator;
  } times[] = {{"%H:%M:%S", ":"}, {"%H.%M", "."}, {"%T", ":"}, {"%r", ":"}, {"", ""}};
  for (const TimeCase& c : times)
    EXPECT_EQ(host::timeSeparatorOfStrftime(c.format), c.separator) << c.format;
}

TEST(LocaleText, LanguageIdentifiersFromLocaleNames) {
  struct Case {
    const char* name;
    uint16_t id;
  } cases[] = {
      {"de_DE.UTF-8", 0x0407}, {"de_AT", 0x0C07},         {"de", 0x0407},
      {"en_US.UTF-8", 0x0409}, {"en_GB", 0x0809},         {"fr_CA.UTF-8", 0x0C0C},
      {"fr_FR", 0x040C},       {"pt_BR", 0x0416},         {"pt_PT", 0x0816},
      {"sv_SE", 0x041D},       {"nb_NO.UTF-8@x", 0x0414}, {"zh_CN", 0x0804},
      {"C", 0x0409},           {"POSIX", 0x0409},         {"", 0x0409},
      {"xx_YY", 0x0409},
  };
  // The language and country pick the identifier, and a bare language gives the same value as its
  // main country, de as de_DE. C, POSIX, empty and unknown names all fall back to 0x0409.
  for (const Case& c : cases) EXPECT_EQ(host::languageIdFromLocaleName(c.name), c.id) << c.name;
}

class Locale : public HostFixture {
 protected:
  ScopedEnv lcAll_{"LC_ALL", nullptr};
  ScopedEnv lcTime_{"LC_TIME", "C"};
  ScopedEnv lcMessages_{"LC_MESSAGES", nullptr};
};

TEST_F(Locale, HostIniOverridesTheLocale) {
  // With LC_TIME=C and no [locale] section, the defaults are M/d/yyyy with '/' and ':' as
  // separators.
  EXPECT_EQ(host::shortDateFormat(), "M/d/yyyy");
  EXPECT_EQ(host::dateSeparator(), "/");
  EXPECT_EQ(host::timeSeparator(), ":");
  // A rewritten host.ini is seen by the very next call without any reset.
  writeHostIni("[locale]\nShortDate=dd.MM.yyyy\nTimeSeparator=.\n");
  EXPECT_EQ(host::shortDateFormat(), "dd.MM.yyyy");
  EXPECT_EQ(host::dateSeparator(), ".");  // follows the short date format
  EXPECT_EQ(host::timeSeparator(), ".");
  // An explicit DateSeparator wins over the one taken from ShortDate.
  writeHostIni("[locale]\nShortDate=dd.MM.yyyy\nDateSeparator=-\n");
  EXPECT_EQ(host::dateSeparator(), "-");
}

TEST_F(Locale, NamesAndLanguage) {
  EXPECT_EQ(host::shortDayName(0), "Sun");
  EXPECT_EQ(host::shortMonthName(1), "Jan");
  EXPECT_EQ(host::longMonthName(12), "December");
  // Out-of-range indexes give empty names; days count from 0 and months from 1.
  EXPECT_EQ(host::shortDayName(7), "");
  EXPECT_EQ(host::shortMonthName(0), "");
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  // When choosing the default language, LC_ALL beats LC_MESSAGES, which beats LANG.
  EXPECT_EQ(host::defaultLanguageId(), 0x0407);
  ScopedEnv messages("LC_MESSAGES", "fr_FR.UTF-8");
  EXPECT_EQ(host::defaultLanguageId(), 0x040C);
  ScopedEnv all("LC_ALL", "it_IT");
  EXPECT_EQ(host::defaultLanguageId(), 0x0410);
}

int fakeUname(struct utsname* u) {
  std::memset(u, 0, sizeof *u);
  std::strcpy(u->release, "6.1.0-18-amd64");
  return 0;
}
int failingUname(struct utsname*) {
  return -1;
}

TEST_F(Locale, SystemFacts) {
  {
    host::ScopedSyscall uname(&host::Syscalls::uname, &fakeUname);
    // The major version is the leading number of the uname release string, 6 here, and 0 when
    // uname fails.
    EXPECT_EQ(host::osMajorVersion(), 6u);
  }
  {
    host::ScopedSyscall uname(&host::Syscalls::uname, &failingUname);
    EXPECT_EQ(host::osMajorVersion(), 0u);
  }
  EXPECT_GT(host::osMajorVersion(), 0u);
  {
    ScopedEnv tmp("TMPDIR", "/var/tmp/");
    // TMPDIR is shown as a Windows path ending in a backslash; host folders outside the mapped
    // drives appear under C:, and the work folder becomes D:\.
    EXPECT_EQ(host::tempFolder(), "C:\\var\\tmp\\");
  }
  ScopedEnv tmp("TMPDIR", nullptr);
  EXPECT_EQ(host::tempFolder(), "C:\\tmp\\");
  ScopedEnv inWork("TMPDIR", work().path().c_str());
  EXPECT_EQ(host::tempFolder(), "D:\\");
}

}  // namespace
