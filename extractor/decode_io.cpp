// Output writing shared by the stored copy and the decoders.
#include "extractor/decode_io.h"

#include "foundation/failures.h"

namespace kv {

void writeOutput(DecodeIo& io, const uint8_t* bytes, size_t count) {
  if (count == 0) return;
  host::WinError code = io.outputFile.write(bytes, count);
  // A target that cannot be written ends the program with the I/O code.
  if (code != 0) throw ProgramExit{static_cast<int>(code)};
}

}  // namespace kv
