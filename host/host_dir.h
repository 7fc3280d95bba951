// The host folder: where one user's emulated Windows state lives (win.ini, registry hives,
// host.ini). $KV_HOST_DIR when set, else ${XDG_CONFIG_HOME:-$HOME/.config}/kestrova.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Host path of the folder, without a trailing "/". Read from the environment at every call, so
// a test may point it elsewhere between calls.
std::string hostDir();

// A value of host.ini ([drives], [drive types], [folders], [locale], [code page]); empty when
// absent.
std::string hostSetting(std::string_view section, std::string_view key);

// The whole text of host.ini (empty when it is missing), for callers that look up many keys.
std::string hostIniText();

}  // namespace host
