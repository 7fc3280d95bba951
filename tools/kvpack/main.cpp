// kvpack: writes .kvz archives. See docs/kvpack.md.
#include <cstdio>
#include <string>
#include <vector>

#include "host/message_box.h"
#include "host/paths.h"
#include "tools/kvpack/pack_options.h"
#include "tools/kvpack/pack_run.h"
#include "tools/kvpack/progress_bar.h"

namespace {

// Flushes at once so that errors and progress text appear as soon as they are written.
void writeError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// Help and usage errors return before any packing starts; otherwise the result is runPack's exit
// code.
int runMain(int argc, char** argv) {
  // Arguments arrive in the terminal's UTF-8; the archive's names are ANSI bytes.
  std::vector<std::string> args;
  // Starts at 1 to skip the program's own name.
  for (int i = 1; i < argc; ++i) args.push_back(host::utf8ToAnsi(argv[i]));

  kvpack::PackOptions options;
  std::string problem;
  if (!kvpack::parsePackOptions(args, options, problem)) {
    writeError("kvpack: " + problem + "\nTry 'kvpack --help' for more information.\n");
    return kvpack::kExitUsage;
  }
  if (options.help) {
    std::fputs(kvpack::packUsage().c_str(), stdout);
    return kvpack::kExitOk;
  }

  kvpack::ProgressBar bar(writeError);
  kvpack::ProgressFn progress;
  // Progress is drawn only when error output is a terminal, so redirected output gets no progress
  // lines.
  if (host::consoleErrorIsTerminal())
    progress = [&bar](uint64_t done, uint64_t total) { bar.update(done, total); };
  kvpack::PackResult result = kvpack::runPack(options, progress);
  // Called whether or not a progress callback was set.
  bar.finish();
  if (result.exitCode != kvpack::kExitOk)
    writeError("kvpack: " + host::ansiToUtf8(result.message) + "\n");
  return result.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // Exceptions, such as a failed deflate initialisation, become the failure exit code with their
  // text printed.
  try {
    return runMain(argc, argv);
  } catch (const std::exception& e) {
    writeError(std::string("kvpack: ") + e.what() + "\n");
    return kvpack::kExitFailure;
  }
}
