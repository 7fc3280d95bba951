// Locale data and system facts: date format and separators, day and month names, the default
// language, the OS version and the temporary folder.
//
// Values come from the host locale (LC_TIME), and host.ini [locale] may override the short date
// format ("ShortDate"), the date separator ("DateSeparator") and the time separator
// ("TimeSeparator") so tests need no installed locale.
#pragma once

#include <cstdint>
#include <string>

namespace host {

std::string shortDateFormat();  // Windows picture letters, such as "M/d/yyyy"
std::string dateSeparator();
std::string timeSeparator();
std::string shortDayName(int dayOfWeek);  // 0 = Sunday
std::string shortMonthName(int month);    // 1..12
std::string longMonthName(int month);

// Windows language identifier read from LC_ALL / LC_MESSAGES / LANG ("de_DE.UTF-8" -> 0x0407).
uint16_t defaultLanguageId();

unsigned osMajorVersion();  // the kernel's major release number

// $TMPDIR, else /tmp, as a Windows path ending with "\".
std::string tempFolder();

}  // namespace host
