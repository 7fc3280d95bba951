// Feeding a decoder with an entry's compressed bytes, block by block, across segment files.
//
// The entry's data is its record's list of data blocks. When that list ends, the entry's data
// goes on in the next segment exactly when the rest of the record is followed by a short
// continuation record; then the next segment's first record (checked to be the same entry) holds
// the next piece of the list. This test looks at the data list alone, never at how many bytes a
// decoder has written so far, so a piece boundary anywhere in the stream is followed.
#include <algorithm>

#include "extractor/archive.h"
#include "recordstream/item_types.h"
#include "recordstream/record_reader.h"

namespace kv {
namespace {

constexpr int32_t kShortContinuationMax = 4;

}  // namespace

// The length of the next data block; 0 is the list's end byte. Lengths are 1 to 32767; a
// negative one is a malformed archive.
int32_t Archive::readBlockLength() {
  const int32_t length = reader_.dbReadSmallInt();
  if (length < 0) reader_.dbFormatError("Number out of range");
  return length;
}

// Called right after a data list's end byte. True when the entry's record is followed by a short
// continuation record (the position is then at that record's tag); otherwise the position goes
// back to just after the end byte, where the driver expects it.
bool Archive::continuesInNextSegment() {
  const int32_t afterList = reader_.dbPos();
  reader_.dbSkipRecord();
  if (reader_.dbMoreItems()) {
    BoundedString<31> name;
    int32_t size = 0;
    reader_.dbReadItemHead(name, size);
    if (name == "..." && size >= 1 && size <= kShortContinuationMax) return true;
  }
  reader_.dbSeek(afterList);
  return false;
}

// Moves to the next piece of the data list in the next segment.
void Archive::switchToContinuation() {
  followShortContinuation();
  reader_.dbExpect(itBlock, modeList);
}

// Reads block lengths until one is not 0, following continuations; 0 at the true end of the data.
int32_t Archive::nextBlock() {
  for (;;) {
    const int32_t length = readBlockLength();
    if (length > 0) return length;
    if (!continuesInNextSegment()) {
      io_.dataListEnded = true;
      return 0;
    }
    switchToContinuation();
  }
}

void Archive::fillInput() {
  if (io_.chunkRemaining == 0 && !io_.dataListEnded) io_.chunkRemaining = nextBlock();
  io_.inputCount = std::min(io_.chunkRemaining, io_.inputCapacity);
  io_.inputIndex = 1;
  if (io_.inputCount > 0) {
    reader_.dbReadBlock(io_.inputArea, io_.inputCount);
  } else {
    io_.inputExhausted = true;
    io_.decoding = false;
  }
  io_.chunkRemaining -= io_.inputCount;
}

void Archive::expectDataListEnd() {
  if (io_.dataListEnded) return;
  if (io_.chunkRemaining > 0) {
    // A data byte stands where the list's end byte should: report it as that byte.
    reader_.dbReadByte();
    reader_.dbFormatError("expected item type 0");
  }
  for (;;) {
    reader_.dbExpect(itEnd, modeSingle);
    if (!continuesInNextSegment()) break;
    switchToContinuation();
  }
  io_.dataListEnded = true;
}

void Archive::skipDataList() {
  if (!io_.dataListEnded) {
    if (io_.chunkRemaining > 0) reader_.dbSeek(reader_.dbPos() + io_.chunkRemaining);
    io_.chunkRemaining = 0;
    for (int32_t length = nextBlock(); length > 0; length = nextBlock()) {
      reader_.dbSeek(reader_.dbPos() + length);
    }
  }
  io_.chunkRemaining = 0;
  io_.inputCount = 0;
  io_.inputIndex = 1;
}

}  // namespace kv
