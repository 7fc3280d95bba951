#include "recordstream/archive_writer.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace kv {

namespace {

// The largest long continuation record any entry can need: every number at its longest varint,
// the longest full name.
size_t largestLongContinuation() {
  EntryHeader worst;
  worst.method = worst.dayNumber = worst.hour = worst.minute = worst.second = worst.size =
      INT32_MIN;
  worst.fullName.assign(std::string(ShortString::kLimit, 'X'));
  return longContinuationLength(worst);
}

// Bytes of `n` data bytes cut into blocks of at most kMaxDataBlock, with their length varints.
int64_t blockCost(size_t n) {
  size_t full = n / size_t(kMaxDataBlock);
  size_t rest = n % size_t(kMaxDataBlock);
  int64_t cost = int64_t(n) + int64_t(full) * int64_t(varintLength(kMaxDataBlock));
  if (rest != 0) cost += int64_t(varintLength(int32_t(rest)));
  return cost;
}

}  // namespace

ArchiveWriter::ArchiveWriter(const std::string& firstPath, ArchiveOptions options)
    : options_(std::move(options)) {
  if (options_.segmentLimit != 0 && options_.segmentLimit < kMinSegmentLimit)
    throw std::invalid_argument("segment limit below 1024 bytes");
  reserve_ = 2 + int64_t(std::max(kShortContinuationLength, largestLongContinuation())) +
             int64_t(kArchiveEndLength);
  openSegment(firstPath);
}

ArchiveWriter::~ArchiveWriter() = default;

void ArchiveWriter::openSegment(const std::string& path) {
  writer_.create(path, kArchiveTypeText, options_.scrambled);
  paths_.push_back(path);
  segmentHasRecords_ = false;
}

void ArchiveWriter::closeSegment() {
  writeArchiveEnd(writer_);
  writer_.close();
}

// Free bytes of the segment beyond the reserve; unlimited segments always have room.
int64_t ArchiveWriter::room() const {
  if (options_.segmentLimit == 0) return INT64_MAX / 2;
  return options_.segmentLimit - writer_.position() - reserve_;
}

void ArchiveWriter::addSetting(std::string_view name, std::string_view value) {
  if (finished_ || inEntry_)
    throw std::logic_error("setting added inside an entry or after finish");
  if (int64_t(settingRecordLength(name, value)) > room())
    throw std::length_error("setting record does not fit in the current segment");
  writeSettingRecord(writer_, name, value);
  segmentHasRecords_ = true;
}

void ArchiveWriter::beginEntry(const EntryHeader& header) {
  if (finished_ || inEntry_) throw std::logic_error("entry begun inside an entry or after finish");
  entry_ = header;
  piece_ = 1;
  inEntry_ = true;
  recordOpen_ = false;  // placed when its first data is written, or at its end
}

// Starts the entry's record: in this segment when its start and enough of its data fit, else
// after a long continuation record at the start of the next. A short coded stream (the whole of
// it, at the end of the entry, no more than kTailHold bytes) must fit whole: split, its first
// piece would hold nothing, and a reader that has produced all of the entry's output (an empty
// file) does not look for the next piece.
void ArchiveWriter::placeEntry(bool final) {
  int64_t dataNeed = (final && pendingSize() <= kTailHold) ? blockCost(pendingSize()) : 2;
  int64_t need = int64_t(entryRecordStartLength(entry_, 1)) + dataNeed;
  if (segmentHasRecords_ && (breakBeforeNextEntry_ || need > room())) {
    if (!options_.nextSegmentPath) throw std::logic_error("archive needs a next segment path");
    writeLongContinuation(writer_, entry_);
    closeSegment();
    openSegment(options_.nextSegmentPath(paths_.back()));
  }
  breakBeforeNextEntry_ = false;
  if (need > room()) throw std::length_error("entry header does not fit in a segment");
  beginEntryRecord(writer_, entry_, piece_, SizeField::Reserved);
  recordOpen_ = true;
  segmentHasRecords_ = true;
}

void ArchiveWriter::writeData(const void* bytes, size_t count) {
  if (!inEntry_) throw std::logic_error("data written outside an entry");
  auto* b = static_cast<const uint8_t*>(bytes);
  pending_.insert(pending_.end(), b, b + count);
  emitData(false);
}

void ArchiveWriter::endEntry() {
  if (!inEntry_) throw std::logic_error("endEntry without beginEntry");
  emitData(true);
  endEntryRecord(writer_);
  inEntry_ = false;
}

void ArchiveWriter::breakSegment() {
  if (finished_) return;
  if (!inEntry_ || !recordOpen_) {  // nothing of the entry written yet: it starts the next one
    breakBeforeNextEntry_ = true;
    return;
  }
  writeBlocks(std::min(kTailHold, pendingSize()));
  splitEntry();
}

void ArchiveWriter::finish() {
  if (finished_) return;
  if (inEntry_) endEntry();
  closeSegment();
  finished_ = true;
}

// Writes what may be written of the pending data. While more data may come, the last kTailHold
// bytes are held back; at the end of the entry everything goes, except that a split still ahead
// keeps the tail for the next piece.
void ArchiveWriter::emitData(bool final) {
  if (!recordOpen_) {
    if (!final && pendingSize() <= kTailHold) return;  // nothing may be written yet
    placeEntry(final);
  }
  for (;;) {
    size_t keep = final ? 0 : kTailHold;
    bool splitAhead = false;
    if (final && !fitsInSegment(pendingSize())) {
      keep = std::min(kTailHold, pendingSize());
      splitAhead = true;
    }
    bool full = writeBlocks(keep);
    if (!full && !splitAhead) break;
    splitEntry();
  }
  if (consumed_ == pending_.size() || consumed_ > (1u << 20)) {
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(consumed_));
    consumed_ = 0;
  }
}

// Writes blocks while more than `keep` bytes are pending. True when it stopped for lack of room.
bool ArchiveWriter::writeBlocks(size_t keep) {
  while (pendingSize() > keep) {
    size_t want = std::min(pendingSize() - keep, size_t(kMaxDataBlock));
    size_t n = std::min(want, largestBlockThatFits());
    if (n == 0) return true;
    writeDataBlock(writer_, pending_.data() + consumed_, n);
    consumed_ += n;
  }
  return false;
}

bool ArchiveWriter::fitsInSegment(size_t dataBytes) const {
  return blockCost(dataBytes) <= room();
}

size_t ArchiveWriter::largestBlockThatFits() const {
  int64_t r = std::min<int64_t>(room(), kMaxDataBlock + 3);
  size_t best = 0;
  for (int64_t lengthBytes = 1; lengthBytes <= 3; ++lengthBytes) {
    int64_t n = std::min<int64_t>(r - lengthBytes, kMaxDataBlock);
    if (n >= 1 && int64_t(varintLength(int32_t(n))) <= lengthBytes)
      best = std::max(best, size_t(n));
  }
  return best;
}

// Ends the entry's record in this segment and continues it in a record of the next piece at the
// start of the next segment.
void ArchiveWriter::splitEntry() {
  if (!options_.nextSegmentPath) throw std::logic_error("archive needs a next segment path");
  endEntryRecord(writer_);
  writeShortContinuation(writer_);
  closeSegment();
  openSegment(options_.nextSegmentPath(paths_.back()));
  piece_ += 1;
  beginEntryRecord(writer_, entry_, piece_, SizeField::Reserved);
  segmentHasRecords_ = true;
}

}  // namespace kv
