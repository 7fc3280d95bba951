// Opening an archive and reading entry headers and record heads.
#include "extractor/archive.h"

#include <string>

#include "extractor/windial.h"
#include "foundation/failures.h"
#include "foundation/fileman.h"
#include "foundation/lineinput.h"
#include "foundation/syst.h"
#include "recordstream/item_types.h"
#include "recordstream/record_reader.h"

namespace kv {
namespace {

constexpr std::string_view kContinuationName = "...";
// A continuation record of this size or smaller holds no items: the data goes on in the next
// segment. A larger one (or one of size 0) carries the header the next segment must start with.
constexpr int32_t kShortContinuationMax = 4;

// Attribute set bit -> file attribute value.
struct AttributeBit {
  uint8_t setBit;
  uint32_t attribute;
};
constexpr AttributeBit kAttributeBits[] = {
    {0x20, 0x01}, {0x10, 0x02}, {0x40, 0x04}, {0x80, 0x20}, {0x08, 0x10},
};

// The write time of an entry from its day number (days since 29 February 1956) and time of day,
// without any zone adjustment; 0 when the values make no valid date and time.
host::FileTime entryWriteTime(int32_t dayNumber, int32_t hour, int32_t minute, int32_t second) {
  const CalendarDate date = dayNumberToDate(dayNumber);
  // File times cover the years 1601 to 30827; outside them there is no time to give.
  if (date.year < 1601 || date.year > 30827) return 0;
  host::SystemTime st;
  st.year = static_cast<uint16_t>(date.year);
  st.month = static_cast<uint16_t>(date.month);
  st.day = static_cast<uint16_t>(date.day);
  st.hour = static_cast<uint16_t>(hour);
  st.minute = static_cast<uint16_t>(minute);
  st.second = static_cast<uint16_t>(second);
  host::FileTime ft = 0;
  return host::systemTimeToFileTime(st, ft) ? ft : 0;
}

}  // namespace

Archive::Archive(RecordReader& reader, LineInput& input, DecodeIo& io)
    : reader_(reader), input_(input), io_(io) {}

void Archive::reportOpenFailure() {
  if (input_.logOpen) {
    input_.reportOpenError(input_.logFile, archiveName);
  } else {
    showInfo(errorText(input_.ioStatus, archiveName));
  }
}

bool Archive::openArchive() {
  if (archiveName.empty()) {
    writeConsole("ZIP file name: ");
    archiveName = readConsolePath();
  }
  if (archiveName.empty()) return false;
  reader_.dbOpen(archiveName, kQuietMark);
  if (input_.ioStatus != 0) {
    reportOpenFailure();
    return false;
  }
  archiveName = upperAscii(archiveName.view());
  BoundedString<kTypeTextLimit> typeText;
  reader_.dbTypeText(typeText);
  if (typeText != "ZIP") {
    input_.ioStatus = -3;
    showInfo(archiveName.str() + " is not a Kestrova ZIP file");
    reader_.dbClose();
  }
  return input_.ioStatus == 0;
}

void Archive::readEntryHeader(ArchiveEntry& entry, int32_t& segment) {
  entry = ArchiveEntry{};
  reader_.dbExpect(itTyped, modeList);
  if (reader_.dbTryTag(itInteger, modeSingle)) {
    entryMethod = reader_.dbReadSmallInt();
    if (entryMethod > maxMethod) {
      writeConsoleLine("Database version is " + std::to_string(entryMethod) +
                       " but this program handles only version " + std::to_string(maxMethod));
      throw ProgramExit{kExitMethodTooHigh};
    }
    growthMargin = entryMethod == 1 ? 1 : 2;
    reader_.dbExpect(itInteger, modeCounted);
    int32_t n = reader_.dbReadInt();
    const int32_t day = reader_.dbReadInt();
    const int32_t hour = reader_.dbReadInt();
    const int32_t minute = reader_.dbReadInt();
    const int32_t second = reader_.dbReadInt();
    entry.writeTime = entryWriteTime(day, hour, minute, second);
    if (n > 4) {
      segment = reader_.dbReadInt();
      --n;
    } else {
      segment = 1;
    }
    for (; n > 4; --n) reader_.dbReadInt();
    reader_.dbExpect(itIntegerAlt, modeSingle);
    entry.size = reader_.dbReadInt();
    reader_.dbExpect(itSet, modeSingle);
    uint8_t set[2] = {0, 0};
    int32_t bitCount = 0;
    reader_.dbReadSet(set, 2, bitCount);
    for (const AttributeBit& bit : kAttributeBits) {
      if (set[0] & bit.setBit) entry.attributes += bit.attribute;
    }
  } else {
    entry.attributes = kSettingAttributes;
  }
  reader_.dbExpect(itString, modeSingle);
  reader_.dbReadStr(entry.fullName, 255);
}

// A short continuation record (head already read): the data of the entry being read goes on in
// the next segment file.
void Archive::followShortContinuation() {
  reader_.dbExpect(itTyped, modeList);
  reader_.dbSkipRecord();
  reader_.dbExpect(itEnd, modeSingle);
  ++wantedSegment;
  nextSegment();
}

bool Archive::nextEntry(bool lookAhead) {
  int32_t size = 0;
  reader_.dbReadItemHead(entryName, size);
  if (entryName == kContinuationName) {
    if (size >= 1 && size <= kShortContinuationMax) {
      followShortContinuation();
      return true;
    }
    if (lookAhead) return false;
    readEntryHeader(currentEntry, wantedSegment);
    reader_.dbSkipRecord();
    reader_.dbExpect(itEnd, modeSingle);
    nextSegment();
    return false;
  }
  // An empty name is the body's end byte read as a name: no record, and no continuation either
  // (the data of an entry goes on only through a continuation record).
  if (!entryName.empty() && !lookAhead) readEntryHeader(currentEntry, wantedSegment);
  return false;
}

}  // namespace kv
