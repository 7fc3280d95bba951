// The coders that turn a file's bytes into an entry's data stream, one per archive method:
// 0 stored (the bytes as they are), 1 and 2 LZW, 3 deflate (a zlib stream: 2-byte header, deflate
// data, Adler-32 trailer, window bits 15).
//
// A coder takes the file in pieces and appends coded bytes to the caller's vector, which the
// caller drains as it likes; finish() appends whatever the stream still holds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kvpack {

enum class Method : int { Stored = 0, Lzw1 = 1, Lzw2 = 2, Deflate = 3 };

// "stored", "lzw1", "lzw2", "deflate"; false for anything else.
bool methodFromName(std::string_view name, Method& method);
std::string_view methodName(Method method);

constexpr int kDefaultDeflateLevel = 6;

class EntryCoder {
 public:
  virtual ~EntryCoder() = default;
  virtual void write(std::span<const uint8_t> input, std::vector<uint8_t>& out) = 0;
  virtual void finish(std::vector<uint8_t>& out) = 0;
};

// level: 0..9, used by deflate only.
std::unique_ptr<EntryCoder> makeEntryCoder(Method method, int level);

}  // namespace kvpack
