// The record-stream reader: one current file (currentReader) on which every db* operation works.
//
// Reading order of a caller: dbOpen, check ioStatus, dbTypeText, then dbExpect / dbTryTag with the
// value reads, dbSkipRecord for what is not needed, dbFind to jump to a named item, dbClose.
//
// Failures leave the normal flow in two ways:
// - a malformed file is a format error: an error box (text = the message, caption = file name and
//   " at byte " N, N the offset of the last byte consumed), then kv::EInvalidKFF. The reader stays
//   open and current.
// - a failed read, or data that ran out, shows an error box and throws kv::ProgramExit with the
//   I/O error code, or 199 when the data ran out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/bounded_string.h"
#include "recordstream/db_file.h"
#include "recordstream/item_types.h"
#include "recordstream/real_number.h"

namespace kv {

// ioStatus values set by dbOpen besides 0 (opened) and the system's open error codes.
constexpr int32_t kIoStatusEmptyName = 1;
constexpr int32_t kIoStatusNotDatabase = -2;
// The exit code of a read that found no more data.
constexpr int kExitUnexpectedEof = 199;

class RecordReader {
 public:
  // `ioStatus` is the program's open-status field; dbOpen writes its result there.
  explicit RecordReader(int32_t& ioStatus);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // The file every read works on; nullptr when none is open.
  DbFile* currentReader = nullptr;

  // --- opening and closing ---
  // Opens and checks a file and makes it current (even when it fails: then none is current).
  // Result in ioStatus. A quietMark equal to kQuietMark suppresses the console line about a file
  // that is not a record-stream file.
  void dbOpen(std::string_view fileName, std::string_view quietMark);
  void dbClose();
  // The header's type text without its leading space (at most 64 bytes); position unchanged.
  void dbTypeText(BoundedString<kTypeTextLimit>& text);

  // --- values ---
  uint8_t dbReadByte();
  uint16_t dbReadWord();
  int32_t dbReadInt();
  int32_t dbReadSmallInt();  // -32768..32767, else "Number out of range"
  uint32_t dbReadLong();
  RealBytes dbReadReal();
  void dbReadStr(ShortString& dest, int max);
  void dbReadSet(uint8_t* dest, int setSize, int32_t& bitCount);
  void dbReadTag(uint8_t& type, uint8_t& mode);
  void dbReadItemHead(BoundedString<kItemNameLimit>& name, int32_t& size);
  // Next n raw bytes into dest; n <= 0 reads nothing.
  void dbReadBlock(void* dest, int32_t n);
  // Widens the current file's buffer for a long run of data blocks (stored data), so that the
  // blocks and the length fields between them arrive in few reads. Nothing else changes.
  void dbWidenBuffer();

  // --- structure ---
  bool dbTryTag(uint8_t type, uint8_t mode);
  void dbExpect(uint8_t type, uint8_t mode);
  bool dbMoreItems();
  void dbSkipValue(uint8_t type, uint8_t mode, int32_t size);
  void dbSkipRecord();
  bool dbFindQuiet(std::string_view name);
  void dbFind(std::string_view name);

  // --- position ---
  int32_t dbPos() const;
  void dbSeek(int32_t position);

  // --- failures ---
  [[noreturn]] void dbFormatError(std::string_view message);

 private:
  bool checkHeader();
  void unreadByte();
  void reloadBuffer();
  void loadAt(int64_t position);
  void seekTo(int64_t position);
  void readDirect(uint8_t* dest, int32_t n);
  void unscramble(uint8_t* bytes, int64_t offset, size_t count) const;
  void skipBytes(int64_t n);
  [[noreturn]] void dbIoFailure(std::string_view operation, uint32_t code);
  int64_t nextOffset() const;

  int32_t& ioStatus_;
  // Files that were current when another was opened: still open, no longer reachable (callers
  // close one file before opening the next). Released with the reader.
  std::vector<std::unique_ptr<DbFile>> unreachable_;
  std::unique_ptr<DbFile> current_;
};

}  // namespace kv
