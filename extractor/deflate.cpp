// The inflate adapter over zlib, and inflateMember, which decodes one method-3 entry.
#include "extractor/deflate.h"

#include <algorithm>
#include <string>

#include "extractor/archive.h"
#include "extractor/decode_io.h"
#include "foundation/syst.h"

namespace kv {
namespace {

// With 15 window bits, inflateOpen expects a zlib-wrapped stream; it negates the value for
// kInflateRaw, which means raw deflate with no header.
constexpr int kWindowBits = 15;

}  // namespace

InflateSource::~InflateSource() {
  // inflateEnd is called only when inflateInit2 succeeded and inflateClose has not already ended
  // the stream.
  if (initialised) inflateEnd(&stream);
}

int32_t inflateOpen(std::unique_ptr<InflateSource>& source, InflateCallback readCallback,
                    uint16_t flags) {
  // The source and its buffer are created even when initialisation fails. The caller gets
  // inflateInit2's code to check.
  source = std::make_unique<InflateSource>();
  source->readCallback = readCallback;
  source->stream.msg = nullptr;
  source->stream.zalloc = Z_NULL;
  source->stream.zfree = Z_NULL;
  source->stream.opaque = Z_NULL;
  const int windowBits = (flags & kInflateRaw) ? -kWindowBits : kWindowBits;
  const int result = inflateInit2(&source->stream, windowBits);
  source->initialised = result == Z_OK;
  source->buffer = std::make_unique<uint8_t[]>(kInflateBufferSize);
  source->stream.next_in = source->buffer.get();
  // With avail_in at 0, the first inflateRead calls the read callback before it inflates anything.
  source->stream.avail_in = 0;
  return result;
}

int32_t inflateRead(InflateSource& source, uint8_t* destination, uint32_t length, uint32_t& got) {
  z_stream& stream = source.stream;
  stream.next_out = destination;
  stream.avail_out = length;
  stream.total_in = 0;
  int32_t result = Z_OK;
  if (length == 0) {
    result = inflate(&stream, Z_FINISH);
  } else {
    // The loop runs until the output is full or the result stops being Z_OK. Z_STREAM_END stops it
    // part-way, leaving got below length.
    while (result == Z_OK && stream.avail_out > 0) {
      if (stream.avail_in == 0) {
        stream.msg = nullptr;
        // count goes in as the capacity the callback may fill, and comes back as the number of
        // bytes delivered.
        source.count = kInflateBufferSize;
        source.callbackError = source.readCallback(source);
        // A callback failure skips inflate and ends the loop. When a refill delivers nothing,
        // inflate cannot make progress and returns Z_BUF_ERROR.
        if (source.callbackError != 0) result = kInflateCallbackFailed;
        // A callback can only hand over what fits in the buffer.
        source.count = std::clamp<int32_t>(source.count, 0, kInflateBufferSize);
        stream.next_in = source.buffer.get();
        stream.avail_in = static_cast<uInt>(source.count);
      }
      if (result == Z_OK) result = inflate(&stream, Z_SYNC_FLUSH);
    }
  }
  // got counts this call's output. For example, a length of 262144 with 1000 bytes still available
  // gives 261144.
  got = length - stream.avail_out;
  return result;
}

int32_t inflateClose(std::unique_ptr<InflateSource>& source) {
  if (!source) return Z_STREAM_ERROR;
  const int32_t result = inflateEnd(&source->stream);
  // initialised is cleared before reset, so the destructor does not call inflateEnd a second time.
  source->initialised = false;
  source.reset();
  return result;
}

int32_t supplyInput(InflateSource& source) {
  DecodeIo& io = source.archive->io();
  // fillInput writes straight into zlib's input buffer, up to the capacity inflateRead set. It
  // returns 0 every time, so the end of the data shows up as an empty refill.
  io.inputArea = source.buffer.get();
  io.inputCapacity = source.count;
  source.archive->fillInput();
  source.count = io.inputCount;
  return 0;
}

void inflateMember(Archive& archive) {
  DecodeIo& io = archive.io();
  std::unique_ptr<InflateSource> source;
  inflateOpen(source, supplyInput, 0);
  // archive is set after inflateOpen because that call replaces the source with a new one.
  source->archive = &archive;
  int32_t result = Z_OK;
  uint32_t got = 0;
  uint8_t* output = io.wideOutputArea();
  do {
    result = inflateRead(*source, output, DecodeIo::kWideOutputSize, got);
    if (got > 0) {
      writeOutput(io, output, got);
      io.bytesWritten += static_cast<int32_t>(got);
    }
  } while (got != 0 && result == Z_OK);
  // streamEnded is captured now, because inflateClose overwrites result on the clean path.
  const bool streamEnded = result == Z_STREAM_END;
  if (streamEnded) {
    result = inflateClose(source);
  } else {
    // zlib's own message is preferred over others. A callback failure is reported through
    // errorText using the callback's code.
    const char* message = source->stream.msg;
    if (message != nullptr && *message != '\0') {
      writeConsoleLine(message);
    } else if (result == kInflateCallbackFailed) {
      writeConsoleLine(errorText(source->callbackError, archive.archiveName).view());
    }
    inflateClose(source);
  }
  // The source's buffer is gone: the chunk supply goes back to the driver's area.
  io.useInputBuffer();
  // On a clean end, result is inflateClose's code. On failure, it is inflate's code, which adds a
  // second error line after the message above.
  if (result != Z_OK) writeConsoleLine(errorText(result, archive.archiveName).view());
  if (streamEnded) {
    archive.expectDataListEnd();
  } else {
    // The stream is broken or cut short: pass over the rest of its data so the driver's size
    // check and the following entries go on.
    archive.skipDataList();
  }
}

}  // namespace kv
