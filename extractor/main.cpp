// kvzip: the archive extractor.
//
// Exit codes: 0 after a normal end; the code a lower layer ends the program with (199 when the
// data of an archive ran out or no next segment was given, 224 for an entry method above 3, the
// system's I/O code of a failed read, write or folder change); 217 when a format error in an
// archive (its box already shown) or a failed read of an input line ends the run.
#include <exception>
#include <memory>
#include <string>

#include "extractor/frontend.h"
#include "extractor/kvzip_context.h"
#include "foundation/failures.h"
#include "host/message_box.h"
#include "host/process_info.h"

namespace {

// A last word on standard error for a failure that has shown nothing yet.
void reportFatal(const std::string& text) {
  host::consoleFlush();
  std::fputs(("kvzip: " + text + "\n").c_str(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  host::initProcess(argc, argv);
  try {
    auto ctx = std::make_unique<kv::KvzipContext>();
    ctx->input.start(host::commandLine());
    const int code = kv::runKvzip(*ctx);
    host::consoleFlush();
    return code;
  } catch (const kv::ProgramExit& exit) {
    host::consoleFlush();
    return exit.code;
  } catch (const kv::EInvalidKFF&) {
    host::consoleFlush();
    return kv::kExitFormatError;
  } catch (const kv::EInOutError& error) {
    reportFatal(error.what());
    return kv::kExitFormatError;
  } catch (const std::exception& error) {
    reportFatal(error.what());
    return kv::kExitFormatError;
  }
}
