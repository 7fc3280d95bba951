// The byte traffic of one entry being extracted: the chunk supply that feeds a decoder with the
// entry's compressed bytes (filled by Archive::fillInput) and the output area the decoders write
// the target file from.
//
// The extraction driver owns one DecodeIo for the run. Ownership of the areas:
// - inputBuffer is the driver's 8192-byte input area; the stored copy and the LZW decoder read
//   from it. The inflate adapter points inputArea at its own 32768-byte buffer for the length
//   of one entry and points it back here when it is done.
// - outputBuffer is where the LZW and inflate decoders put decoded bytes; whole buffers are
//   written to outputFile.
// Positions are 1-based, as the algorithms count them: the next byte to use is
// inputArea[inputIndex - 1], and the area holds inputCount valid bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/files.h"

namespace kv {

// Size of the driver's input and output areas.
constexpr int32_t kIoAreaSize = 8192;

struct DecodeIo {
  DecodeIo() = default;
  // inputArea may point into this object: never copied or moved.
  DecodeIo(const DecodeIo&) = delete;
  DecodeIo& operator=(const DecodeIo&) = delete;

  // --- chunk supply (Archive::fillInput) ---
  std::array<uint8_t, kIoAreaSize> inputBuffer{};
  uint8_t* inputArea = inputBuffer.data();  // where fillInput puts the next chunk
  int32_t inputCapacity = kIoAreaSize;      // how many bytes inputArea can take
  int32_t inputCount = 0;                   // bytes delivered by the last refill
  int32_t inputIndex = 1;                   // 1-based index of the next byte to use
  int32_t chunkRemaining = 0;               // bytes of the current data block not yet delivered
  bool inputExhausted = false;              // a refill delivered nothing: the data has ended
  bool decoding = false;                    // the LZW decoder's run flag; cleared with the above
  // True once the entry's data list has been read to its end (its end byte consumed and no
  // continuation in a following segment). Cleared by lzwStart, which the driver calls right
  // after it has consumed the list's opening tag.
  bool dataListEnded = false;

  // --- output (driver and decoders) ---
  std::array<uint8_t, kIoAreaSize> outputBuffer{};
  int32_t outputCount = 0;   // bytes waiting in outputBuffer (LZW)
  host::File outputFile;     // the target being written
  int32_t bytesWritten = 0;  // bytes of the current entry written to outputFile

  // The inflate adapter's output area: wider than outputBuffer so that large entries are written
  // in few system calls. Allocated at the first deflate entry, then kept for the run.
  static constexpr uint32_t kWideOutputSize = 256 * 1024;
  std::unique_ptr<uint8_t[]> wideOutput;
  uint8_t* wideOutputArea() {
    if (!wideOutput) wideOutput = std::make_unique<uint8_t[]>(kWideOutputSize);
    return wideOutput.get();
  }

  // Points the chunk supply back at the driver's own input area.
  void useInputBuffer() {
    inputArea = inputBuffer.data();
    inputCapacity = kIoAreaSize;
  }
};

// Writes `count` bytes to io.outputFile. A failed write ends the program with the I/O error code
// (throws kv::ProgramExit). Does not touch bytesWritten: the callers count as the algorithms say.
void writeOutput(DecodeIo& io, const uint8_t* bytes, size_t count);

}  // namespace kv
