// LZW decoder for entries of method 1 and 2: codes of 9 to 12 bits packed most significant bit
// first, 256 clears the table, 257 ends the data, new strings get the codes from 258 on. The two
// methods differ only in when the code width grows (Archive::growthMargin: 1 for method 1, 2 for
// method 2).
//
// The three tables are allocated once, when the decoder is created at program start, and reused
// for every entry; decoding allocates nothing. Input comes through the archive's chunk supply in
// the driver's 8192-byte input area; output goes to the driver's 8192-byte output area and is
// written to the target in whole buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace kv {

class Archive;
struct DecodeIo;

// Entries per table. Codes stop at 4095; the rest is room for the prefix chain walk.
constexpr int32_t kLzwTableSize = 5000;
constexpr int32_t kLzwClearCode = 256;
constexpr int32_t kLzwEndCode = 257;

class LzwDecoder {
 public:
  LzwDecoder();  // allocates the tables

  // Restores the tables and the code width to their start state.
  void lzwReset();
  // Start of every entry, whatever its method: bit position, tables, and the driver's input area
  // as the chunk supply's target. Also marks the entry's data list (whose tag the driver has just
  // consumed) as not yet ended.
  void lzwStart(DecodeIo& io);
  // Decodes the current entry's data into io.outputFile, counting io.bytesWritten.
  void lzwDecode(Archive& archive);
  // Writes the waiting bytes of the output area (if any) and empties it.
  void flushOutput(DecodeIo& io);
  // Ends decoding with a format error (box, then kv::EInvalidKFF). The target keeps what was
  // decoded so far and is closed.
  [[noreturn]] void lzwFail(Archive& archive, std::string_view message);

  // Tables (read by tests).
  const int32_t* lzwPrefix() const { return prefix_.get(); }
  const int32_t* lzwSuffix() const { return suffix_.get(); }

  // Decoder state.
  int32_t nextCode = kLzwEndCode;  // most recently defined code
  int32_t codeWidth = 9;
  int32_t codeMask = 511;
  int32_t bitCount = 0;    // bits of bitBuffer not yet used (negative while a code is built)
  uint16_t bitBuffer = 0;  // the current input byte

 private:
  bool nextInputByte(Archive& archive);
  bool readCode(Archive& archive, int32_t& code);
  uint8_t writeString(Archive& archive, int32_t code);
  void putByte(DecodeIo& io, uint8_t byte);
  void growCode(Archive& archive);
  void defineCode(uint8_t first, int32_t oldCode);
  void finishEntry(Archive& archive);

  std::unique_ptr<int32_t[]> prefix_;
  std::unique_ptr<int32_t[]> suffix_;
  std::unique_ptr<int32_t[]> stack_;
};

}  // namespace kv
