// The archive container: an archive is a record-stream file of type "ZIP" whose body holds entry
// records (one per stored file), setting records and continuation records ("...") that link a
// segment file to the next one.
//
// Archive keeps the container's program-wide state (one archive at a time) and the operations
// the extraction driver and the decoders rest on: opening an archive, reading entry headers,
// stepping from record to record across segments, and feeding an entry's compressed bytes to a
// decoder through the chunk supply of DecodeIo.
//
// Where an entry's data goes on in the next segment: the data list of the entry's record ends,
// the record ends, and the next record of the segment is a short continuation record (named "...",
// size 1 to 4, no items). fillInput, expectDataListEnd and skipDataList all follow the data
// across such a link, so a decoder never sees a segment boundary, wherever it falls (even between
// the last output byte and a stream's trailer). The end of a segment body without a continuation
// record ends the data.
#pragma once

#include <cstdint>
#include <string_view>

#include "extractor/decode_io.h"
#include "foundation/bounded_string.h"
#include "host/file_time.h"

namespace kv {

class RecordReader;
class LineInput;

// One entry header in memory.
struct ArchiveEntry {
  int32_t size = 0;              // uncompressed size; 0 when absent
  host::FileTime writeTime = 0;  // file time, no zone adjustment; 0 when absent or not convertible
  uint32_t attributes = 0;       // file attribute bits; kSettingAttributes for a setting record
  ShortString fullName;          // stored name with its folder path (DOCS\README.TXT)
};

// Attributes marking a setting record (a record without a method item).
constexpr uint32_t kSettingAttributes = 0x7FFF;
// Highest entry method handled: 0 or less stored, 1 and 2 LZW, 3 deflate.
constexpr int32_t maxMethod = 3;
// Exit codes of the container.
constexpr int kExitNoNextSegment = 199;  // empty answer for the next segment, diskette not given
constexpr int kExitMethodTooHigh = 224;  // entry method above maxMethod

class Archive {
 public:
  Archive(RecordReader& reader, LineInput& input, DecodeIo& io);

  // --- state (program-wide; kept between commands) ---
  ShortString archiveName;      // file name of the open segment, upper-cased after opening
  int32_t archiveDrive = 2;     // drive of the archive: 0 = A:, 1 = B:, 2 = C: ...
  ArchiveEntry currentEntry;    // header of the entry being read (or asked for)
  BoundedString<31> entryName;  // name of the last record head read
  int32_t entryMethod = 0;      // method of the last header that had a method item
  int32_t wantedSegment = 1;    // segment number of the entry piece being read / asked for next
  int32_t growthMargin = 2;     // 1 when entryMethod is 1, else 2 (LZW code width growth)

  // Opens archiveName (asking "ZIP file name: " when it is empty) and checks that it is an
  // archive. Reports failures itself; ioStatus (in LineInput) holds the outcome.
  bool openArchive();

  // Reads the header items of the record whose head has just been read (positioned at its tag).
  // Leaves the position after the full name. A method above maxMethod ends the program (224).
  void readEntryHeader(ArchiveEntry& entry, int32_t& segment);

  // Reads the next record head and acts on it: a continuation record moves to the next segment
  // (result true when a short continuation switched). With lookAhead an ordinary record head is
  // only read (the caller moves back).
  bool nextEntry(bool lookAhead);

  // Closes the segment and opens the one holding wantedSegment: automatic names, the
  // "Name of next ZIP file: " prompt, or the diskette box on drives A: and B:. Ends the program
  // with 199 when the person gives no name or gives up at the diskette box.
  void nextSegment();

  // Steps archiveName to the next name in sequence (X.R09 -> X.R10, X.KVZ -> X.KWA). False when
  // the carry ran past the first byte (the name has changed all the same).
  bool nextSegmentName();

  // Chunk supply: delivers the next bytes of the current entry's data into io.inputArea (at most
  // io.inputCapacity, never more than the rest of one data block), sets inputCount and resets
  // inputIndex to 1. At the end of the data it delivers nothing, sets inputExhausted, clears
  // decoding, and from then on reads nothing more from the archive.
  void fillInput();

  // After a decoder has seen its stream end: the entry's data list must end here. Bytes left in
  // the current block (or another block) are the format error "expected item type 0", as is the
  // case of any byte other than the list's end. Follows a continuation across segments.
  void expectDataListEnd();

  // Passes over whatever is left of the entry's data (the rest of the current block, the
  // following blocks, their continuation in later segments) up to and including the list's end
  // byte, so the driver can go on with the record. Used after a decoder failed part-way.
  void skipDataList();

  RecordReader& reader() { return reader_; }
  LineInput& input() { return input_; }
  DecodeIo& io() { return io_; }

 private:
  void reportOpenFailure();
  void followShortContinuation();
  int32_t readBlockLength();
  int32_t nextBlock();
  bool continuesInNextSegment();
  void switchToContinuation();
  bool acceptSegment(const ArchiveEntry& found, int32_t foundSegment);
  void askForNextSegment(bool& automatic);

  RecordReader& reader_;
  LineInput& input_;
  DecodeIo& io_;
};

// One-line description of an entry: full name, date, time and size, separated by single spaces.
ShortString entryLine(const ArchiveEntry& entry);

// Console helpers of the extractor (standard output, never the log).
void writeConsole(std::string_view text);
void writeConsoleLine(std::string_view text);
// Reads one line typed at the console, at most 255 bytes; "/" is read as "\" since the text is a
// path. Empty at the end of input.
ShortString readConsolePath();

}  // namespace kv
