// Writes the body of an archive, record by record, over as many segment files as the segment
// size asks for.
//
// The caller adds settings, then entries: beginEntry with the header, data() with the coded
// bytes as they come, endEntry. The output decides where each segment ends:
// - inside an entry's data, at any byte: the record ends there, a short continuation record
//   follows, and the next segment starts with a record that repeats the entry's header with the
//   piece's segment number and goes on with the data;
// - between entries, when the next entry does not fit: a long continuation record carries the
//   next entry's header, and the next segment starts with that entry.
// kvzip only follows a split inside an entry while the entry's output is still short of its size,
// so a split never leaves fewer than kSplitTail coded bytes for the last piece: every coder emits
// output up to its last few bytes, so those bytes are still to come when the split is met. Coded
// streams of kSplitTail bytes or less are never split.
//
// Records are written with the archive record functions of recordstream/; this class only decides
// where they go. It does what kv::ArchiveWriter does, and in addition keeps data blocks within a
// chosen block size and never splits a coded stream too short to keep kSplitTail bytes for its
// last piece (such an entry starts the next segment whole instead).
//
// Segment files after the first are named by stepping the previous name (segment_names.h).
// Failures throw kv::RecordWriteError (file errors) or PackError (everything else).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "recordstream/archive_records.h"
#include "recordstream/record_writer.h"

namespace kvpack {

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Coded bytes that the last piece of a split entry keeps at least.
constexpr size_t kSplitTail = 64;

struct OutputOptions {
  std::string firstPath;  // Windows path of the first segment
  int64_t segmentLimit;   // largest segment file, bytes
  int blockSize;          // largest data block, bytes
  bool scrambled;
  // True for a path that must not be overwritten (an input file).
  std::function<bool(const std::string&)> isProtected;
};

class ArchiveOutput {
 public:
  explicit ArchiveOutput(OutputOptions options);
  ~ArchiveOutput();
  ArchiveOutput(const ArchiveOutput&) = delete;
  ArchiveOutput& operator=(const ArchiveOutput&) = delete;

  // Creates the first segment.
  void open();
  // Settings go into the first segment, before any entry.
  void addSetting(const std::string& name, const std::string& value);
  void beginEntry(const kv::EntryHeader& header);
  void data(std::span<const uint8_t> coded);
  void endEntry();
  // Ends the last segment with the END marker and closes it.
  void finish();
  // Closes whatever is open and deletes every segment file written (after a failure).
  void discard();

  const std::vector<std::string>& segmentPaths() const { return paths_; }

 private:
  int64_t room() const;
  static bool replaceable(const std::string& path);
  void openSegment(const std::string& path);
  void closeSegment();
  void openEntryRecord(int32_t piece);
  void placeEntry();
  void splitEntry();
  void linkToNextSegment(const kv::EntryHeader& next);
  std::string nextPath();
  void emit(size_t count);
  size_t unwritten() const;
  size_t fittingData(int64_t available) const;
  size_t blocksBytes(size_t count) const;

  OutputOptions options_;
  std::unique_ptr<kv::RecordWriter> writer_;
  std::vector<std::string> paths_;
  size_t linkClose_;

  // The entry being written.
  bool inEntry_ = false;
  bool recordOpen_ = false;  // its record has been started in the current segment
  bool ended_ = false;       // endEntry has been called: the coded stream is complete
  kv::EntryHeader header_;
  int32_t piece_ = 1;
  std::vector<uint8_t> pending_;  // coded bytes not yet written, from pendingStart_ on
  size_t pendingStart_ = 0;
  bool entriesWritten_ = false;
};

}  // namespace kvpack
