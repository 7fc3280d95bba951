// Internal: the text conversions behind locale.h, free of any host call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// A strftime date format ("%d.%m.%Y") as Windows picture letters ("dd.MM.yyyy").
std::string pictureFromStrftime(std::string_view format);

// The first separator between the fields of a picture ("/" in "M/d/yyyy"); empty when none.
std::string separatorOfPicture(std::string_view picture);

// The separator between hours and minutes in a strftime time format; empty when none.
std::string timeSeparatorOfStrftime(std::string_view format);

// A Windows language identifier from a locale name such as "de_DE.UTF-8" (0x0407); 0x0409 for
// "C", "POSIX", an empty name, or a language the table lacks.
uint16_t languageIdFromLocaleName(std::string_view name);

}  // namespace host
