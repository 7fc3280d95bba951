// The running program: its file name from /proc/self/exe, its command line from argv.
#include "host/process_info.h"

#include <limits.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/command_line_text.h"
#include "host/paths.h"
#include "host/syscalls.h"

namespace host {
namespace {

// Shared by initProcess, which fills `args`, and by programFileName and commandLine, which read
// it. Every access holds `mutex`.
struct ProcessArgs {
  std::mutex mutex;
  std::vector<std::string> args;  // UTF-8 as received
};

ProcessArgs& processArgs() {
  static ProcessArgs p;
  return p;
}

std::string executableHostPath() {
  char buf[PATH_MAX];
  // readlink does not add a terminating NUL, so the string is built from the returned length. A
  // failure (or an empty result) gives an empty path, which makes programFileName fall back to
  // argv[0].
  ssize_t n = syscalls().readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace

void initProcess(int argc, char** argv) {
  ProcessArgs& p = processArgs();
  std::lock_guard lock(p.mutex);
  p.args.clear();
  // The loop stops at a null argv or at the first null entry, so an argc larger than the real
  // array is tolerated. Calling this again replaces the earlier arguments.
  for (int i = 0; i < argc && argv && argv[i]; ++i) p.args.emplace_back(argv[i]);
}

std::string programFileName() {
  std::string win = toWindowsPath(executableHostPath());
  if (!win.empty()) return win;
  ProcessArgs& p = processArgs();
  std::lock_guard lock(p.mutex);
  return p.args.empty() ? std::string() : utf8ToAnsi(p.args[0]);
}

std::string commandLine() {
  // programFileName takes the mutex itself, so it must run before the lock below; std::mutex is
  // not recursive. Its result takes the place of args[0], so the loop starts at 1.
  std::vector<std::string> parts{programFileName()};
  {
    ProcessArgs& p = processArgs();
    std::lock_guard lock(p.mutex);
    for (size_t i = 1; i < p.args.size(); ++i) parts.push_back(utf8ToAnsi(p.args[i]));
  }
  return joinCommandLine(parts);
}

std::optional<std::string> getEnvironment(std::string_view name) {
  // The two-byte view makes the NUL one of the searched characters. Empty names and names holding
  // '=' or NUL are rejected.
  if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos)
    return std::nullopt;
  const char* v = std::getenv(ansiToUtf8(name).c_str());
  if (!v) return std::nullopt;
  return utf8ToAnsi(v);
}

bool setEnvironment(std::string_view name, std::optional<std::string_view> value) {
  if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos)
    return false;
  std::string key = ansiToUtf8(name);
  if (!value) return unsetenv(key.c_str()) == 0;
  // The value is cut at its first NUL before conversion. A missing value unsets the variable, and
  // setenv's last argument 1 overwrites any existing value.
  std::string v = ansiToUtf8(std::string(value->substr(0, value->find('\0'))));
  return setenv(key.c_str(), v.c_str(), 1) == 0;
}

}  // namespace host
