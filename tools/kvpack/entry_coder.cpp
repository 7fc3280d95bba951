/*
 * Provides one EntryCoder per archive method: stored copies bytes straight through, the two LZW
 * coders hand pieces to an LzwEncoder, and deflate drives a zlib stream. A caller gets a coder
 * from makeEntryCoder, calls write() any number of times, then finish() once, and each call
 * appends to the caller's vector. methodFromName and methodName convert between a method and its
 * command-line name.
 */
#include "tools/kvpack/entry_coder.h"

#include <zlib.h>

#include <stdexcept>

#include "tools/kvpack/lzw_encoder.h"

namespace kvpack {

namespace {

// Window bits 15 passed to deflateInit2 give a zlib-wrapped stream with header and Adler-32
// trailer; raw deflate would need a negative value.
constexpr int kZlibWindowBits = 15;
constexpr int kZlibMemLevel = 8;
// The output vector grows by this much before each deflate call, and run() trims off whatever
// deflate left unused.
constexpr size_t kDeflateChunk = 65536;

class StoredCoder : public EntryCoder {
 public:
  void write(std::span<const uint8_t> input, std::vector<uint8_t>& out) override {
    out.insert(out.end(), input.begin(), input.end());
  }
  void finish(std::vector<uint8_t>&) override {}
};

class LzwCoder : public EntryCoder {
 public:
  // The method number goes straight to LzwEncoder; makeEntryCoder passes only 1 or 2.
  explicit LzwCoder(int method) : encoder_(method) {}
  void write(std::span<const uint8_t> input, std::vector<uint8_t>& out) override {
    encoder_.encode(input, out);
  }
  void finish(std::vector<uint8_t>& out) override { encoder_.finish(out); }

 private:
  LzwEncoder encoder_;
};

class DeflateCoder : public EntryCoder {
 public:
  explicit DeflateCoder(int level) {
    if (deflateInit2(&stream_, level, Z_DEFLATED, kZlibWindowBits, kZlibMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflate could not be initialised");
  }
  // deflateEnd frees zlib's internal state, so copying is deleted: two copies would free the same
  // state.
  ~DeflateCoder() override { deflateEnd(&stream_); }
  DeflateCoder(const DeflateCoder&) = delete;
  DeflateCoder& operator=(const DeflateCoder&) = delete;

  void write(std::span<const uint8_t> input, std::vector<uint8_t>& out) override {
    run(input, Z_NO_FLUSH, out);
  }
  void finish(std::vector<uint8_t>& out) override { run({}, Z_FINISH, out); }

 private:
  // Feeds the input and collects output until zlib has taken all of it (or, when finishing, has
  // written the trailer).
  void run(std::span<const uint8_t> input, int flush, std::vector<uint8_t>& out) {
    // zlib's API takes a non-const input pointer but deflate only reads it. For finish() the span
    // is empty, so avail_in is 0.
    stream_.next_in = const_cast<Bytef*>(input.data());
    stream_.avail_in = static_cast<uInt>(input.size());
    int result;
    // Without Z_FINISH the loop repeats only while deflate filled the whole chunk, since more
    // output may then be pending. With Z_FINISH it repeats until zlib reports the stream's end.
    do {
      size_t used = out.size();
      out.resize(used + kDeflateChunk);
      stream_.next_out = out.data() + used;
      stream_.avail_out = static_cast<uInt>(kDeflateChunk);
      result = deflate(&stream_, flush);
      // Shrinks back by the unused room: with 100 bytes already held and 40 written, out ends at
      // 140 bytes.
      out.resize(out.size() - stream_.avail_out);
      if (result == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
    } while (flush == Z_FINISH ? result != Z_STREAM_END : stream_.avail_out == 0);
  }

  z_stream stream_{};
};

}  // namespace

// Linear search of a fixed table. When nothing matches, `method` is left unchanged.
bool methodFromName(std::string_view name, Method& method) {
  constexpr std::pair<std::string_view, Method> kNames[] = {
      {"stored", Method::Stored},
      {"lzw1", Method::Lzw1},
      {"lzw2", Method::Lzw2},
      {"deflate", Method::Deflate},
  };
  for (const auto& [text, value] : kNames) {
    if (text == name) {
      method = value;
      return true;
    }
  }
  return false;
}

std::string_view methodName(Method method) {
  switch (method) {
    case Method::Stored:
      return "stored";
    case Method::Lzw1:
      return "lzw1";
    case Method::Lzw2:
      return "lzw2";
    case Method::Deflate:
      return "deflate";
  }
  return "?";
}

// `level` reaches only the deflate coder.
std::unique_ptr<EntryCoder> makeEntryCoder(Method method, int level) {
  switch (method) {
    case Method::Stored:
      return std::make_unique<StoredCoder>();
    case Method::Lzw1:
      return std::make_unique<LzwCoder>(1);
    case Method::Lzw2:
      return std::make_unique<LzwCoder>(2);
    case Method::Deflate:
      return std::make_unique<DeflateCoder>(level);
  }
  // A value outside the enum falls back to a stored coder.
  return std::make_unique<StoredCoder>();
}

}  // namespace kvpack
