// The drive map of host.ini [drives]: letter -> host folder. C: is "/" unless host.ini says
// otherwise; "C=" with no value unmaps it.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace host::posix {

using DriveTable = std::array<std::optional<std::string>, 26>;

// All 26 letters at once, from one read of host.ini. Roots have no trailing "/" ("/" itself
// excepted).
DriveTable driveTable();

}  // namespace host::posix
