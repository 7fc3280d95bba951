#include "tools/kvpack/archive_output.h"

#include <algorithm>
#include <climits>

#include "host/files.h"
#include "recordstream/item_types.h"
#include "recordstream/varint.h"
#include "tools/kvpack/segment_names.h"

namespace kvpack {

namespace {

constexpr size_t kRecordEndBytes = 2;  // the data list's end and the record's end
// Closing a segment in the middle of an entry's data: the record's ends, the short continuation
// record, the body's end and the END marker.
constexpr size_t kShortCloseBytes =
    kRecordEndBytes + kv::kShortContinuationLength + kv::kArchiveEndLength;

// Closing a segment between two entries: the long continuation record of the next entry and the
// END marker, for the longest names and widest numbers.
size_t linkCloseBytes() {
  kv::EntryHeader widest;
  widest.method = widest.dayNumber = widest.hour = widest.minute = widest.second = widest.size =
      INT32_MIN;
  widest.fullName.assign(std::string(kv::ShortString::kLimit, 'X'));
  return kv::longContinuationLength(widest) + kv::kArchiveEndLength;
}

size_t blockBytes(size_t count) {
  return kv::varintLength(int32_t(count)) + count;
}

}  // namespace

ArchiveOutput::ArchiveOutput(OutputOptions options)
    : options_(std::move(options)),
      writer_(std::make_unique<kv::RecordWriter>()),
      linkClose_(linkCloseBytes()) {}

ArchiveOutput::~ArchiveOutput() = default;

int64_t ArchiveOutput::room() const {
  return options_.segmentLimit - writer_->position();
}

size_t ArchiveOutput::unwritten() const {
  return pending_.size() - pendingStart_;
}

// The largest block whose length and bytes fit in `available` bytes.
size_t ArchiveOutput::fittingData(int64_t available) const {
  size_t n = std::min<int64_t>(std::max<int64_t>(available, 0), options_.blockSize);
  while (n > 0 && int64_t(blockBytes(n)) > available) --n;
  return n;
}

// Bytes that `count` coded bytes take as blocks of the block size.
size_t ArchiveOutput::blocksBytes(size_t count) const {
  size_t whole = count / size_t(options_.blockSize);
  size_t rest = count % size_t(options_.blockSize);
  return whole * blockBytes(size_t(options_.blockSize)) + (rest ? blockBytes(rest) : 0);
}

void ArchiveOutput::open() {
  openSegment(options_.firstPath);
}

// A file that is there already is replaced only when it is a record-stream file itself (an
// archive from an earlier run): a mistyped command line must not overwrite someone's data.
bool ArchiveOutput::replaceable(const std::string& path) {
  host::File file;
  if (file.open(path, host::Access::Read, host::Disposition::OpenExisting) != 0) return true;
  std::string head(kv::kSignature.size(), '\0');
  size_t got = 0;
  return file.read(head.data(), head.size(), got) == 0 && got == head.size() &&
         head == kv::kSignature;
}

void ArchiveOutput::openSegment(const std::string& path) {
  if (!paths_.empty() && options_.isProtected && options_.isProtected(path))
    throw PackError("segment file " + path + " would replace a file being packed");
  if (!replaceable(path)) throw PackError(path + " exists and is not an archive; not replacing it");
  writer_->create(path, kv::kArchiveTypeText, options_.scrambled);
  paths_.push_back(path);
}

void ArchiveOutput::closeSegment() {
  kv::writeArchiveEnd(*writer_);
  writer_->close();
}

std::string ArchiveOutput::nextPath() {
  std::string path = paths_.back();
  if (!nextSegmentFileName(path))
    throw PackError("no name for the segment after " + paths_.back() +
                    " (the name would step into its folder)");
  return path;
}

void ArchiveOutput::addSetting(const std::string& name, const std::string& value) {
  if (entriesWritten_) throw std::logic_error("settings must come before the entries");
  if (int64_t(kv::settingRecordLength(name, value) + linkClose_) > room())
    throw PackError("the settings do not fit in the first segment");
  kv::writeSettingRecord(*writer_, name, value);
}

void ArchiveOutput::beginEntry(const kv::EntryHeader& header) {
  if (inEntry_) throw std::logic_error("beginEntry inside an entry");
  entriesWritten_ = true;
  inEntry_ = true;
  recordOpen_ = false;
  ended_ = false;
  header_ = header;
  piece_ = 1;
  pending_.clear();
  pendingStart_ = 0;
}

void ArchiveOutput::openEntryRecord(int32_t piece) {
  kv::beginEntryRecord(*writer_, header_, piece, kv::SizeField::Reserved);
  recordOpen_ = true;
}

// Starts the entry's record here, or in the next segment when it does not fit: a coded stream
// that may still be split needs room for one data byte before a short continuation, one that
// must stay whole needs room for all of it and for a link to whatever comes next.
void ArchiveOutput::placeEntry() {
  size_t opening = kv::entryRecordStartLength(header_, 1);
  bool splittable = !ended_ || unwritten() > kSplitTail;
  size_t need = splittable ? opening + blockBytes(1) + kShortCloseBytes
                           : opening + blocksBytes(unwritten()) + kRecordEndBytes + linkClose_;
  if (int64_t(need) > room()) {
    linkToNextSegment(header_);
    if (int64_t(need) > room())
      throw PackError("segment size too small for " + header_.fullName.str());
  }
  openEntryRecord(1);
}

// The long continuation record: the next segment starts with the entry named here.
void ArchiveOutput::linkToNextSegment(const kv::EntryHeader& next) {
  kv::writeLongContinuation(*writer_, next);
  closeSegment();
  openSegment(nextPath());
}

// The short continuation record: the entry's data goes on in the next segment, in a record that
// repeats its header with the next piece number.
void ArchiveOutput::splitEntry() {
  kv::endEntryRecord(*writer_);
  kv::writeShortContinuation(*writer_);
  closeSegment();
  openSegment(nextPath());
  openEntryRecord(++piece_);
}

void ArchiveOutput::emit(size_t count) {
  kv::writeDataBlock(*writer_, pending_.data() + pendingStart_, count);
  pendingStart_ += count;
}

// While the stream goes on, whole blocks are written as long as kSplitTail bytes stay behind.
void ArchiveOutput::data(std::span<const uint8_t> coded) {
  pending_.insert(pending_.end(), coded.begin(), coded.end());
  size_t blockSize = size_t(options_.blockSize);
  while (unwritten() >= blockSize + kSplitTail) {
    if (!recordOpen_) placeEntry();
    size_t fit = fittingData(room() - int64_t(kShortCloseBytes));
    if (fit == 0) {
      splitEntry();
      fit = fittingData(room() - int64_t(kShortCloseBytes));
    }
    emit(std::min(blockSize, fit));
  }
  if (pendingStart_ > 0 && pendingStart_ >= pending_.size() / 2) {
    pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(pendingStart_));
    pendingStart_ = 0;
  }
}

// The rest of the stream: in this segment when it fits together with a link to what follows,
// otherwise as much as fits while the last piece keeps kSplitTail bytes.
void ArchiveOutput::endEntry() {
  if (!inEntry_) throw std::logic_error("endEntry outside an entry");
  ended_ = true;
  if (!recordOpen_) placeEntry();
  size_t blockSize = size_t(options_.blockSize);
  bool freshSegment = false;
  while (unwritten() > 0) {
    size_t left = unwritten();
    if (int64_t(blocksBytes(left) + kRecordEndBytes + linkClose_) <= room()) {
      emit(std::min(blockSize, left));
      continue;
    }
    if (freshSegment && left <= kSplitTail)
      throw PackError("segment size too small for " + header_.fullName.str());
    size_t spare = left > kSplitTail ? left - kSplitTail : 0;
    size_t n = std::min({fittingData(room() - int64_t(kShortCloseBytes)), blockSize, spare});
    if (n > 0) {
      emit(n);
      freshSegment = false;
    } else {
      splitEntry();
      freshSegment = true;
    }
  }
  kv::endEntryRecord(*writer_);
  recordOpen_ = false;
  inEntry_ = false;
  pending_.clear();
  pendingStart_ = 0;
}

void ArchiveOutput::finish() {
  if (inEntry_) throw std::logic_error("finish inside an entry");
  closeSegment();
}

void ArchiveOutput::discard() {
  writer_ = std::make_unique<kv::RecordWriter>();  // closes the open file
  for (const std::string& path : paths_) host::deleteFile(path);
  paths_.clear();
}

}  // namespace kvpack
