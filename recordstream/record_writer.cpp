/*
 * Builds a record-stream file from a header written straight to the file and a body that passes
 * through memory. Body bytes go to sink(): the innermost buffered named item's content, or else
 * pending_, which is scrambled and written at 64 KiB or on close. A buffered item is emitted
 * whole, with its varint size, when it ends. A streamed Reserved item reserves a five-byte field
 * that endNamed patches, either in pending_ or in the file. create must come first, and each
 * beginNamed needs its endNamed before close.
 */
#include "recordstream/record_writer.h"

#include <algorithm>
#include <climits>

#include "recordstream/scramble_table.h"

namespace kv {

namespace {
constexpr size_t kFlushThreshold = 64 * 1024;
// Positions are 32-bit signed in the reader: a file must stay below 2 GiB.
constexpr int64_t kMaxFileSize = INT32_MAX;
}  // namespace

RecordWriter::~RecordWriter() {
  if (!file_.isOpen()) return;
  try {
    // Items still open are dropped: buffered ones are never written, and reserved size fields keep
    // the placeholder for 0.
    open_.clear();
    flush();
  } catch (...) {
    // A destructor cannot report; an unfinished file is left as far as it was written.
  }
  file_.close();
}

void RecordWriter::create(std::string_view winPath, std::string_view typeText, bool scrambled,
                          bool spaceBeforeType) {
  bool withSpace = spaceBeforeType && !typeText.empty();
  // This is the offset of the 0x0D, which the reader requires at kLastTerminatorOffset or earlier
  // while it scans bytes of 0x20 and above; a control byte in typeText would end that scan early.
  size_t terminator = kSignature.size() + (withSpace ? 1 : 0) + typeText.size();
  if (terminator > size_t(kLastTerminatorOffset))
    throw std::invalid_argument("record-stream type text too long");
  for (char c : typeText)
    if (uint8_t(c) < 0x20) throw std::invalid_argument("record-stream type text not printable");

  // close() throws std::logic_error here if named items are still open.
  if (file_.isOpen()) close();
  // Set before opening, so a failed create names the new path.
  path_ = std::string(winPath);
  host::WinError err = file_.open(winPath, host::Access::Write, host::Disposition::CreateAlways);
  if (err != 0) fail("creating", err);

  Bytes header(kSignature.begin(), kSignature.end());
  if (withSpace) header.push_back(' ');
  header.insert(header.end(), typeText.begin(), typeText.end());
  header.insert(header.end(), {0x0D, 0x0A, 0x1A});
  header.push_back(scrambled ? kFlagsScrambled : kFlagsPlain);
  header.insert(header.end(), {0, 0, 0, 0});  // headerLong
  // The header goes out directly and unscrambled. flushed_ starts after it, so position() is an
  // absolute file offset, and scrambled_ affects only body bytes flushed later.
  err = file_.write(header.data(), header.size());
  if (err != 0) fail("writing", err);
  flushed_ = int64_t(header.size());
  pending_.clear();
  open_.clear();
  scrambled_ = scrambled;  // from here on every byte is body
}

void RecordWriter::close() {
  if (!file_.isOpen()) return;
  if (!open_.empty()) throw std::logic_error("record-stream file closed inside a named item");
  flush();
  host::WinError err = file_.close();
  if (err != 0) fail("closing", err);
}

// Items nested in a buffered one are buffered too, so the last buffered entry is the innermost
// open item.
Bytes& RecordWriter::sink() {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it)
    if (it->buffered) return it->content;
  return pending_;
}

void RecordWriter::append(const uint8_t* bytes, size_t count) {
  if (!file_.isOpen()) throw std::logic_error("record-stream file not open");
  Bytes& out = sink();
  out.insert(out.end(), bytes, bytes + count);
  // Only pending_ is flushed here; a buffered item's content grows until its endNamed.
  if (&out == &pending_ && pending_.size() >= kFlushThreshold) flush();
}

void RecordWriter::flush() {
  if (pending_.empty()) return;
  if (position() > kMaxFileSize) throw std::length_error("record-stream file reaches 2 GiB");
  // Scrambled in place just before writing; pending_ is cleared right after, so the scrambled copy
  // is never read as plain bytes.
  if (scrambled_) scrambleBytes(pending_.data(), pending_.size());
  host::WinError err = file_.write(pending_.data(), pending_.size());
  if (err != 0) fail("writing", err);
  flushed_ += int64_t(pending_.size());
  pending_.clear();
}

// Overwrites bytes already written (a reserved size field).
void RecordWriter::patch(int64_t offset, const uint8_t* bytes, size_t count) {
  if (offset >= flushed_) {
    // Bytes not yet flushed are still plain, so the field is copied unscrambled and is scrambled
    // with the rest at flush.
    std::copy(bytes, bytes + count, pending_.begin() + (offset - flushed_));
    return;
  }
  flush();  // the field may straddle the flushed part; put all of it in the file first
  Bytes stored(bytes, bytes + count);
  // The table maps each byte on its own, so scrambling just the field gives the bytes a full flush
  // would have written.
  if (scrambled_) scrambleBytes(stored.data(), stored.size());
  host::WinError err = file_.seek(offset);
  if (err == 0) err = file_.write(stored.data(), stored.size());
  // Puts the file pointer back at the end, so the next flush appends.
  if (err == 0) err = file_.seek(flushed_);
  if (err != 0) fail("writing", err);
}

void RecordWriter::writeByte(uint8_t b) {
  append(&b, 1);
}

void RecordWriter::writeBytes(const void* bytes, size_t count) {
  append(static_cast<const uint8_t*>(bytes), count);
}

void RecordWriter::writeWord(uint16_t w) {
  uint8_t b[2] = {uint8_t(w), uint8_t(w >> 8)};
  append(b, 2);
}

void RecordWriter::writeInt(int32_t v) {
  Bytes b;
  appendVarint(b, v);
  append(b.data(), b.size());
}

void RecordWriter::writeLong(uint32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  append(b, 4);
}

void RecordWriter::writeReal(const RealBytes& r) {
  Bytes b;
  appendReal(b, r);
  append(b.data(), b.size());
}

void RecordWriter::writeStr(std::string_view s) {
  if (s.size() > 255) throw std::length_error("record-stream string longer than 255 bytes");
  writeByte(uint8_t(s.size()));
  writeBytes(s.data(), s.size());
}

void RecordWriter::writeSet(const uint8_t* bits, size_t count) {
  if (count > 255) throw std::length_error("record-stream set longer than 255 bytes");
  writeByte(uint8_t(count));
  writeBytes(bits, count);
}

void RecordWriter::writeTag(uint8_t type, uint8_t mode) {
  writeByte(makeTag(type, mode));
}

void RecordWriter::writeEnd() {
  writeByte(0);
}

void RecordWriter::appendName(Bytes& out, std::string_view name) {
  if (name.empty()) name = " ";  // a name is never empty on file
  if (name.size() > 255) throw std::length_error("record-stream item name longer than 255 bytes");
  out.push_back(uint8_t(name.size()));
  out.insert(out.end(), name.begin(), name.end());
}

void RecordWriter::beginNamed(std::string_view name, SizeField sizing) {
  if (!file_.isOpen()) throw std::logic_error("record-stream file not open");
  bool insideBuffered =
      std::any_of(open_.begin(), open_.end(), [](const OpenItem& item) { return item.buffered; });
  // An item inside a buffered one must be buffered too: its bytes land in memory, where a slot
  // offset would not be a file offset.
  OpenItem item{sizing, insideBuffered || sizing == SizeField::Exact, std::string(name), {}};
  if (item.buffered) {
    open_.push_back(std::move(item));
    return;
  }
  Bytes head;
  appendName(head, name);
  if (sizing == SizeField::Reserved) {
    // For the name "AB" at position 100, the name takes 3 bytes, so slot = 103 and, after the five
    // placeholder bytes, start = 108.
    item.slot = position() + int64_t(head.size());
    auto placeholder = fiveByteSize(0);
    head.insert(head.end(), placeholder.begin(), placeholder.end());
  } else {
    head.push_back(0);  // size not recorded
  }
  append(head.data(), head.size());
  // Because start is taken after the head, the recorded size counts only what follows the size
  // field, nested items included.
  item.start = position();
  open_.push_back(std::move(item));
}

void RecordWriter::endNamed() {
  if (open_.empty()) throw std::logic_error("endNamed without beginNamed");
  OpenItem item = std::move(open_.back());
  open_.pop_back();
  if (item.buffered) {
    // Exact items, and Reserved ones inside a buffered item, get their shortest size field.
    Bytes whole;
    // Name, shortest size and content go to the enclosing sink. An Exact item "X" with 3 bytes
    // gives 01 58 03 followed by those bytes; an Unrecorded item inside a buffered one still gets
    // size 0.
    appendName(whole, item.name);
    if (item.content.size() > size_t(kMaxFileSize))
      throw std::length_error("record-stream item reaches 2 GiB");
    appendVarint(whole, item.sizing == SizeField::Unrecorded ? 0 : int32_t(item.content.size()));
    whole.insert(whole.end(), item.content.begin(), item.content.end());
    append(whole.data(), whole.size());
    return;
  }
  if (item.sizing == SizeField::Reserved) {
    // Continuing the example above, 10 content bytes end at 118, so the size is 10 and the field
    // 8A 80 80 80 00 is patched at 103.
    int64_t size = position() - item.start;
    if (size > kMaxFileSize) throw std::length_error("record-stream item reaches 2 GiB");
    auto field = fiveByteSize(int32_t(size));
    patch(item.slot, field.data(), field.size());
  }
}

void RecordWriter::writeEndMarker() {
  static constexpr uint8_t kMarker[] = {0x00, 0x03, 'E', 'N', 'D', 0x00, 0x00};
  writeBytes(kMarker, sizeof kMarker);
}

// The message holds the action, the path and the numeric code; the code is also kept in the
// exception.
void RecordWriter::fail(const char* action, host::WinError code) const {
  throw RecordWriteError(std::string(action) + " " + path_ + ": error " + std::to_string(code),
                         code);
}

}  // namespace kv
