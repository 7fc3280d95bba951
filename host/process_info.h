// The running program: its file name, its command line, the environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// Records argv at start. Arguments are joined with spaces, an argument holding a space (or
// nothing) quoted, and converted to ANSI, so the programs' own command-line splitting applies.
void initProcess(int argc, char** argv);

std::string programFileName();  // full Windows path of the running program
std::string commandLine();      // program name and arguments as one text

std::optional<std::string> getEnvironment(std::string_view name);
bool setEnvironment(std::string_view name, std::optional<std::string_view> value);

}  // namespace host
