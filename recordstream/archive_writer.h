// Writes an archive, split over segment files of at most a given size.
//
//   ArchiveWriter w("C:\\OUT\\SET.KVZ", {.segmentLimit = 1457664, .nextSegmentPath = ...});
//   w.addSetting("LANG", "EN");
//   w.beginEntry(header);  w.writeData(bytes, n);  ...  w.endEntry();
//   w.finish();
//
// Segments: when the next bytes do not fit, the writer closes the segment and goes on in the
// file named by nextSegmentPath:
// - inside an entry's data: the record ends, a short continuation record follows, and the next
//   segment begins with a record for the next piece of the same entry (same name, header, date
//   and time, piece number + 1) whose data list holds the rest of the data;
// - before an entry: a long continuation record carrying the entry's header ends the segment,
//   and the next segment begins with that entry.
// Every segment ends with the end of the body and the END marker. Each segment keeps room in
// reserve for whichever continuation record it may need, so no segment exceeds the limit.
//
// A split inside an entry never leaves fewer than kTailHold bytes (or the whole rest of the
// data, when shorter) for the next piece, so a decoder reaching the end of a piece still has
// output to produce after it; an entry whose whole data is that short is never split (it starts
// the next segment instead).
//
// Setting records are never moved to another segment (a segment can only begin with an entry);
// one that does not fit in the current segment is a std::length_error, so settings belong at the
// start of an archive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recordstream/archive_records.h"
#include "recordstream/record_writer.h"

namespace kv {

struct ArchiveOptions {
  bool scrambled = false;
  // Most bytes per segment file; 0 for one file of any size. At least kMinSegmentLimit.
  int64_t segmentLimit = 0;
  // Path of the segment file that follows `previous`. Needed only when a segment must end.
  std::function<std::string(const std::string& previous)> nextSegmentPath;
};

class ArchiveWriter {
 public:
  static constexpr int64_t kMinSegmentLimit = 1024;
  static constexpr size_t kTailHold = 64;

  // Creates the first segment (std::invalid_argument for a limit below kMinSegmentLimit).
  explicit ArchiveWriter(const std::string& firstPath, ArchiveOptions options = {});
  ~ArchiveWriter();  // without finish() the last segment is left unfinished (no END marker)
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  void addSetting(std::string_view name, std::string_view value);
  void beginEntry(const EntryHeader& header);
  void writeData(const void* bytes, size_t count);  // cut into data blocks as room allows
  void endEntry();
  // Ends the current segment at this point: inside an entry the data so far stays in this
  // segment (apart from the tail hold) and the rest goes on in the next; between entries the
  // next entry starts the next segment.
  void breakSegment();
  // Ends the body of the last segment and closes it (ends an open entry first).
  void finish();

  const std::vector<std::string>& segmentPaths() const { return paths_; }

 private:
  void openSegment(const std::string& path);
  void closeSegment();
  void placeEntry(bool final);
  void splitEntry();
  void emitData(bool final);
  bool writeBlocks(size_t keep);
  bool fitsInSegment(size_t dataBytes) const;
  size_t largestBlockThatFits() const;
  int64_t room() const;
  size_t pendingSize() const { return pending_.size() - consumed_; }

  ArchiveOptions options_;
  RecordWriter writer_;
  std::vector<std::string> paths_;
  bool inEntry_ = false;
  bool recordOpen_ = false;  // the entry's record has been started
  bool finished_ = false;
  bool breakBeforeNextEntry_ = false;
  bool segmentHasRecords_ = false;
  EntryHeader entry_;
  int32_t piece_ = 1;
  Bytes pending_;  // data not yet written, from pending_[consumed_]
  size_t consumed_ = 0;
  // Room an entry in progress keeps for its ends, the largest continuation record, the end of
  // the body and the END marker.
  int64_t reserve_ = 0;
};

}  // namespace kv
