// One open record-stream file: its read buffer, the buffer's place in the file and the header
// facts the reader keeps.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/bounded_string.h"
#include "host/files.h"

namespace kv {

// Size of a reader's buffer: the unit of file reads, and the threshold above which the remainder
// of a block read goes straight from the file to the caller.
constexpr int32_t kDbBufferSize = 2048;
// The buffer grows to this size while stored data is copied out of the file, so that a long run
// of data blocks and their length fields arrives in few reads.
constexpr int32_t kDbBulkBufferSize = 1 << 20;

// Mode of a DbFile.
constexpr uint8_t kDbModeClosed = 0;
constexpr uint8_t kDbModeReader = 3;

struct DbFile {
  std::vector<uint8_t> buffer = std::vector<uint8_t>(kDbBufferSize);
  int32_t index = 0;  // 1-based index in buffer of the next byte to deliver
  int32_t size = 0;   // valid bytes in buffer
  // Absolute offset of buffer[0]. Kept wider than the 32 bits positions are reported in, so a
  // hostile size or block length can never overflow it.
  int64_t base = 0;
  uint32_t headerLong = 0;
  ShortString fileName;  // empty once the open failed
  bool scrambled = false;
  // Offset of the first body byte: only bytes from here on are mapped in a scrambled file, so a
  // reload that takes in header bytes (a seek back to the type text) leaves them as they are.
  int64_t bodyStart = 0;
  uint8_t mode = kDbModeClosed;
  host::File file;
};

}  // namespace kv
