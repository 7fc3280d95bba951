// Writes record-stream files: the header with its type text, a plain or scrambled body, values
// of every kind the reader reads, and named items with or without their recorded size.
//
// Values are written as they come; the caller composes tags and values (writeTag(itWord,
// modeCounted), writeInt(2), writeWord(..), writeWord(..)). Named items are opened with
// beginNamed and closed with endNamed; they nest.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
#include "recordstream/item_types.h"
#include "recordstream/real_number.h"
#include "recordstream/varint.h"

namespace kv {

// A failed create, write or seek of the file being written.
class RecordWriteError : public std::runtime_error {
 public:
  RecordWriteError(const std::string& what, host::WinError code)
      : std::runtime_error(what), code(code) {}
  host::WinError code;
};

// How a named item's size field is written.
enum class SizeField {
  Unrecorded,  // 0: readers parse the item to pass it
  Exact,       // the shortest varint; the item is kept in memory until endNamed
  Reserved,    // five bytes reserved and filled in at endNamed; the item goes straight to the file
};

class RecordWriter {
 public:
  RecordWriter() = default;
  ~RecordWriter();  // closes the file if still open (an unfinished file stays as written)
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Creates (or replaces) the file and writes the header: signature, " " + typeText (only the
  // text when spaceBeforeType is false; nothing when typeText is empty), 0D 0A 1A, the flags
  // byte (0x03 plain, 0x02 scrambled) and a zero headerLong. typeText: bytes 0x20 and above,
  // short enough for the 0x0D to land at offset 254 or earlier (std::invalid_argument otherwise).
  void create(std::string_view winPath, std::string_view typeText, bool scrambled,
              bool spaceBeforeType = true);
  // Flushes and closes. Open named items are a std::logic_error.
  void close();
  bool isOpen() const { return file_.isOpen(); }
  // Absolute offset of the next byte written outside Exact items (inside one it does not move
  // until the item ends).
  int64_t position() const { return flushed_ + int64_t(pending_.size()); }

  void writeByte(uint8_t b);
  void writeBytes(const void* bytes, size_t count);  // raw, as a block's contents
  void writeWord(uint16_t w);                        // little-endian
  void writeInt(int32_t v);                          // varint
  void writeLong(uint32_t v);                        // four bytes, little-endian
  void writeReal(const RealBytes& r);
  void writeStr(std::string_view s);                 // length byte + bytes; at most 255
  void writeSet(const uint8_t* bits, size_t count);  // length byte + bitmap; at most 255
  void writeTag(uint8_t type, uint8_t mode);
  void writeEnd();  // the 0 byte that ends a list or a record

  // A named item: name (an empty one is stored as a single space, at most 255 bytes), size, and
  // then whatever the caller writes: its tag and value(s). endNamed closes the innermost one.
  void beginNamed(std::string_view name, SizeField sizing);
  void endNamed();

  // The end of a complete file: the body's end byte and the named item "END" (00 03 45 4E 44
  // 00 00).
  void writeEndMarker();

 private:
  struct OpenItem {
    SizeField sizing;
    bool buffered;      // kept in memory (Exact, or inside an Exact item)
    std::string name;   // for a buffered item: written with the size at endNamed
    Bytes content;      // a buffered item's bytes
    int64_t slot = 0;   // Reserved, streamed: offset of the five size bytes
    int64_t start = 0;  // streamed: offset of the item's tag byte
  };

  Bytes& sink();
  void append(const uint8_t* bytes, size_t count);
  void flush();
  void patch(int64_t offset, const uint8_t* bytes, size_t count);
  static void appendName(Bytes& out, std::string_view name);
  [[noreturn]] void fail(const char* action, host::WinError code) const;

  host::File file_;
  std::string path_;
  bool scrambled_ = false;
  int64_t flushed_ = 0;  // bytes already in the file
  Bytes pending_;        // plain bytes not yet written, starting at offset flushed_
  std::vector<OpenItem> open_;
};

}  // namespace kv
