// Inflate adapter for entries of method 3 (zlib streams: deflate with the 2-byte header and the
// Adler-32 trailer). A small pull-style layer over zlib's inflate: the caller asks for up to n
// decoded bytes, and the adapter feeds zlib with compressed input pulled through a read callback.
//
// Buffers: the source owns its 32768-byte input buffer for the life of one entry; the caller owns
// the destination of inflateRead. inflateMember connects the callback to the archive's chunk
// supply and inflates straight into the driver's 8192-byte output area.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>

namespace kv {

class Archive;

// Size of a source's compressed input buffer.
constexpr int32_t kInflateBufferSize = 32768;
// Flag of inflateOpen: raw deflate (no zlib header).
constexpr uint16_t kInflateRaw = 0x200;
// Result of inflateRead when the read callback failed (the others are zlib's).
constexpr int32_t kInflateCallbackFailed = -9;

struct InflateSource;
// Refills source.buffer and sets source.count (0 = no more input); 0 = success.
using InflateCallback = int32_t (*)(InflateSource& source);

struct InflateSource {
  InflateSource() = default;
  // Ends inflate if inflateClose did not: a failure that leaves inflateMember by an exception
  // (a format error in the archive, the end of the program) must not leak zlib's state.
  ~InflateSource();
  InflateSource(const InflateSource&) = delete;
  InflateSource& operator=(const InflateSource&) = delete;

  std::unique_ptr<uint8_t[]> buffer;
  int32_t count = 0;  // before a callback: capacity; after it: bytes placed in buffer
  InflateCallback readCallback = nullptr;
  int32_t callbackError = 0;
  z_stream stream{};
  bool initialised = false;    // inflateInit2 succeeded, inflateEnd is due
  Archive* archive = nullptr;  // the chunk supply supplyInput reads from
};

int32_t inflateOpen(std::unique_ptr<InflateSource>& source, InflateCallback readCallback,
                    uint16_t flags);
int32_t inflateRead(InflateSource& source, uint8_t* destination, uint32_t length, uint32_t& got);
int32_t inflateClose(std::unique_ptr<InflateSource>& source);

// The read callback of inflateMember: one refill of the chunk supply into the source's buffer.
int32_t supplyInput(InflateSource& source);

// Decodes the current entry's data into the driver's outputFile (the driver has consumed the data
// list's tag). Errors are reported as console lines; after a failure the rest of the entry's data
// is passed over, so the driver's size check and the next entry follow normally.
void inflateMember(Archive& archive);

}  // namespace kv
