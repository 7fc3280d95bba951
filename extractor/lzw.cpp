// LZW decoding of method 1 and 2 entries.
//
// The string of a code is found by walking its prefix chain backwards (last byte first) onto
// lzwStack, then written out from the stack. Every defined code's prefix is a smaller defined
// code, so a chain always ends at a single-byte code (prefix 4999) within 4096 steps; the walk
// also stops at kLzwTableSize entries, which is the stack's size, so no input can make it run
// outside the tables.
#include "extractor/lzw.h"

#include <string>

#include "extractor/archive.h"
#include "extractor/decode_io.h"
#include "extractor/windial.h"
#include "foundation/failures.h"
#include "recordstream/record_reader.h"

namespace kv {
namespace {

constexpr int32_t kByteCodePrefix = 4999;  // prefix of the 256 single-byte codes
constexpr int32_t kUndefined = -1;
constexpr int32_t kClearPrefix = -2;
constexpr int32_t kEndPrefix = -3;
constexpr int32_t kHighestCode = 4094;  // above it, a code is no string (4095 = "no old code")
constexpr int32_t kFirstFreeCode = 258;
constexpr int32_t kCodeLimit = 4096;

}  // namespace

LzwDecoder::LzwDecoder()
    : prefix_(new int32_t[kLzwTableSize]()),
      suffix_(new int32_t[kLzwTableSize]()),
      stack_(new int32_t[kLzwTableSize]()) {
  lzwReset();
}

void LzwDecoder::lzwReset() {
  for (int32_t b = 0; b < 256; ++b) {
    suffix_[b] = b;
    prefix_[b] = kByteCodePrefix;
  }
  for (int32_t c = kFirstFreeCode; c < kCodeLimit; ++c) prefix_[c] = kUndefined;
  prefix_[kLzwClearCode] = kClearPrefix;
  prefix_[kLzwEndCode] = kEndPrefix;
  nextCode = kLzwEndCode;
  codeWidth = 9;
  codeMask = 511;
}

void LzwDecoder::lzwStart(DecodeIo& io) {
  bitBuffer = 0;
  bitCount = 0;
  lzwReset();
  io.useInputBuffer();
  io.dataListEnded = false;
}

void LzwDecoder::flushOutput(DecodeIo& io) {
  if (io.outputCount > 0) writeOutput(io, io.outputBuffer.data(), io.outputCount);
  io.outputCount = 0;
}

// Takes the next input byte into bitBuffer. False when the data has ended: nothing is taken and
// nothing past the entry's data list is read.
bool LzwDecoder::nextInputByte(Archive& archive) {
  DecodeIo& io = archive.io();
  if (io.inputIndex > io.inputCount) {
    archive.fillInput();
    if (io.inputCount == 0) return false;
  }
  bitBuffer = io.inputArea[io.inputIndex - 1];
  ++io.inputIndex;
  return true;
}

// Assembles the next code, most significant bit first. False when the data ends inside the
// code: the incomplete code is dropped.
bool LzwDecoder::readCode(Archive& archive, int32_t& code) {
  bitCount -= codeWidth;
  if (bitCount >= 0) {
    code = (bitBuffer >> bitCount) & codeMask;
    return true;
  }
  code = (bitBuffer << -bitCount) & codeMask;
  if (!nextInputByte(archive)) return false;
  bitCount += 8;
  if (bitCount < 0) {
    code += bitBuffer << -bitCount;
    if (!nextInputByte(archive)) return false;
    bitCount += 8;
  }
  code += bitBuffer >> bitCount;
  return true;
}

void LzwDecoder::putByte(DecodeIo& io, uint8_t byte) {
  io.outputBuffer[io.outputCount++] = byte;
  if (io.outputCount == kIoAreaSize) {
    writeOutput(io, io.outputBuffer.data(), kIoAreaSize);
    io.bytesWritten += kIoAreaSize;
    io.outputCount = 0;
  }
}

// Writes the string of a defined code; returns its first byte.
uint8_t LzwDecoder::writeString(Archive& archive, int32_t code) {
  int32_t k = 0;
  int32_t c = code;
  do {
    stack_[k++] = c;
    c = prefix_[c];
  } while (c >= 0 && c <= kHighestCode && k < kLzwTableSize);
  const uint8_t first = static_cast<uint8_t>(suffix_[stack_[k - 1]]);
  DecodeIo& io = archive.io();
  while (k > 0) putByte(io, static_cast<uint8_t>(suffix_[stack_[--k]]));
  return first;
}

// Steps 2 of defining a code: the width grows when the new code comes within the growth margin
// of the mask.
void LzwDecoder::growCode(Archive& archive) {
  if (codeMask - archive.growthMargin < nextCode) {
    ++codeWidth;
    codeMask = 2 * codeMask + 1;
    if (codeMask > kLzwTableSize - 1) lzwFail(archive, "Too large a code");
  }
}

void LzwDecoder::defineCode(uint8_t first, int32_t oldCode) {
  suffix_[nextCode] = first;
  prefix_[nextCode] = oldCode;
}

void LzwDecoder::lzwDecode(Archive& archive) {
  DecodeIo& io = archive.io();
  io.decoding = true;
  io.inputExhausted = false;
  io.chunkRemaining = 0;
  io.bytesWritten = 0;
  archive.fillInput();
  int32_t oldCode = kHighestCode + 1;
  while (io.decoding) {
    int32_t code = 0;
    if (!readCode(archive, code)) break;
    const int32_t prefix = prefix_[code];
    if (prefix >= 0) {
      const uint8_t first = writeString(archive, code);
      if (oldCode > kHighestCode) lzwFail(archive, "Illegal code");
      ++nextCode;
      growCode(archive);
      defineCode(first, oldCode);
    } else if (prefix == kUndefined) {
      // The encoder used the code it had just made: old string plus its own first byte. Without
      // an old string there is nothing to repeat.
      if (oldCode > kHighestCode) lzwFail(archive, "Illegal code");
      const uint8_t first = writeString(archive, oldCode);
      putByte(io, first);
      ++nextCode;
      if (code > nextCode) lzwFail(archive, "Illegal code");
      growCode(archive);
      defineCode(first, oldCode);
    } else if (code == kLzwClearCode) {
      lzwReset();  // the bit position stays where it is
      if (!readCode(archive, code)) break;
      if (code == kLzwEndCode) {
        io.decoding = false;
      } else if (code < 256) {
        writeString(archive, code);
      } else {
        // Only a single byte or the end can follow a clear: any other code has no string yet.
        lzwFail(archive, "Illegal code");
      }
    } else {
      io.decoding = false;
    }
    oldCode = code;
  }
  finishEntry(archive);
}

// After the loop: the last output, the end-of-data report, and the bytes left over.
void LzwDecoder::finishEntry(Archive& archive) {
  DecodeIo& io = archive.io();
  io.bytesWritten += io.outputCount;
  flushOutput(io);
  if (io.inputExhausted) showInfo("***Unexpected end of data");
  const int32_t residual = io.inputCount + io.chunkRemaining - (io.inputIndex - 1);
  io.inputCount = residual;
  if (residual == 0) {
    archive.expectDataListEnd();
    return;
  }
  writeConsoleLine("residual byte count=" + std::to_string(residual));
  if (askYesNo("Continue?")) {
    // The reader stands inside a data block: pass over the rest of the entry's data so the
    // driver finds the record's next item.
    io.inputCount = 0;
    archive.skipDataList();
    return;
  }
  io.chunkRemaining = 0;
  lzwFail(archive, "Wrongly formatted data");
}

void LzwDecoder::lzwFail(Archive& archive, std::string_view message) {
  DecodeIo& io = archive.io();
  // The driver goes on with its size check after a corrupt stream: the bytes flushed here are
  // part of the file and count.
  io.bytesWritten += io.outputCount;
  flushOutput(io);
  io.outputFile.close();
  RecordReader& reader = archive.reader();
  // Moving back over the bytes not yet decoded only changes the offset the message shows.
  const int32_t target = reader.dbPos() - (io.inputCount + io.chunkRemaining);
  if (target >= 0 && target < reader.dbPos()) reader.dbSeek(target);
  reader.dbFormatError(message);
  throw EInvalidKFF(std::string(message));
}

}  // namespace kv
