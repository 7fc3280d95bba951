// Opening, checking and closing record-stream files; the header's type text.
#include "recordstream/record_reader.h"

#include <string>

#include "host/message_box.h"
#include "recordstream/scramble_table.h"

namespace kv {

RecordReader::RecordReader(int32_t& ioStatus) : ioStatus_(ioStatus) {}

RecordReader::~RecordReader() = default;  // host::File closes what is still open

void RecordReader::dbOpen(std::string_view fileName, std::string_view quietMark) {
  ioStatus_ = 0;
  auto file = std::make_unique<DbFile>();
  file->fileName = fileName;
  file->mode = kDbModeReader;
  if (current_) unreachable_.push_back(std::move(current_));
  current_ = std::move(file);
  currentReader = current_.get();
  DbFile& f = *current_;

  bool headerBad = false;
  if (f.fileName.empty()) {
    ioStatus_ = kIoStatusEmptyName;
  } else {
    host::WinError err =
        f.file.open(f.fileName.view(), host::Access::Read, host::Disposition::OpenExisting);
    int64_t fileSize = 0;
    if (err == 0) err = f.file.size(fileSize);
    ioStatus_ = int32_t(err);
    if (err != 0) {
      f.file.close();
      f.fileName.clear();
    } else if (fileSize < kMinFileSize) {
      headerBad = true;  // too short to be one of ours: nothing is read
    }
  }

  if (f.file.isOpen()) {
    f.index = 1;
    f.base = 0;
    if (!headerBad) headerBad = !checkHeader();
    if (headerBad) {
      if (quietMark != kQuietMark)
        host::consoleWrite(f.fileName.str() + " is not a Kestrova database file!\n");
      f.file.close();
      f.fileName.clear();
      ioStatus_ = kIoStatusNotDatabase;
    }
  }

  if (f.fileName.empty()) {  // any failure: nothing is current (the previous file stays lost)
    current_.reset();
    currentReader = nullptr;
  }
}

// Reads the header up to the first body byte. False when it is not one of ours.
bool RecordReader::checkHeader() {
  bool same = true;
  for (char c : kSignature)  // all 8 bytes are read even after a difference
    if (dbReadByte() != uint8_t(c)) same = false;
  if (!same) return false;

  uint8_t last = 0;
  do {
    last = dbReadByte();
  } while (last >= 0x20 && nextOffset() - 1 < kLastTerminatorOffset);
  uint16_t trail = dbReadWord();
  if (last != 0x0D || trail != kHeaderTrailWord) return false;

  DbFile& f = *currentReader;
  uint8_t flags = dbReadByte();
  f.headerLong = dbReadLong();
  f.bodyStart = nextOffset();
  if ((flags & kFlagPlainBody) == 0) {
    f.scrambled = true;
    if (f.index <= f.size) scrambleBytes(&f.buffer[f.index - 1], size_t(f.size - f.index + 1));
  }
  return true;
}

void RecordReader::dbClose() {
  if (!current_) return;
  current_->file.close();
  current_.reset();
  currentReader = nullptr;
}

void RecordReader::dbTypeText(BoundedString<kTypeTextLimit>& text) {
  text.clear();
  if (!currentReader) return;
  int64_t saved = nextOffset();
  seekTo(static_cast<int64_t>(kSignature.size()));
  uint8_t b = dbReadByte();
  if (b == ' ') b = dbReadByte();
  while (b >= 0x20 && text.size() < size_t(kTypeTextLimit)) {
    text.push_back(char(b));
    if (text.size() < size_t(kTypeTextLimit)) b = dbReadByte();
  }
  seekTo(saved);
}

}  // namespace kv
