// The two ways a reader failure leaves the normal flow: format errors and read failures.
#include <string>

#include "foundation/failures.h"
#include "host/message_box.h"
#include "recordstream/record_reader.h"

namespace kv {

namespace {
constexpr size_t kFormatMessageLimit = 63;
constexpr size_t kIoFailureTextLimit = 40;
constexpr unsigned kErrorBoxFlags = host::kBoxOk | host::kBoxIconError | host::kBoxTaskModal;
}  // namespace

void RecordReader::dbFormatError(std::string_view message) {
  std::string text(message.substr(0, kFormatMessageLimit));
  // The offset of the last byte consumed: for a wrong tag, the tag byte itself.
  std::string caption = " at byte " + std::to_string(nextOffset() - 1);
  if (currentReader) caption = currentReader->fileName.str() + caption;
  host::messageBox(text, caption, kErrorBoxFlags);
  throw EInvalidKFF(text);
}

// Ends the program: code is the system's error code of the failed call, or 0 when the call
// delivered no data.
void RecordReader::dbIoFailure(std::string_view operation, uint32_t code) {
  std::string where = "at byte " + std::to_string(nextOffset() - 1);
  std::string text =
      code != 0 ? "I/O error " + std::to_string(code) + " " + where : "Unexpected EOF " + where;
  if (text.size() > kIoFailureTextLimit) text.resize(kIoFailureTextLimit);
  std::string caption = std::string(operation) + " file ";
  if (currentReader) caption += currentReader->fileName.str();
  host::messageBox(text, caption, kErrorBoxFlags);
  throw ProgramExit{code != 0 ? int(code) : kExitUnexpectedEof};
}

}  // namespace kv
