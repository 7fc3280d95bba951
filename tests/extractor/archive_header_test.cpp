// Opening archives, reading entry headers, walking records, and malformed data lists.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/syst.h"
#include "tests/extractor/archive_fixture.h"

namespace kvtest {
namespace {

// Items 1 to 5 with a date item of n values (day 307, 12:30:00, then the extra values).
Bytes itemsWithDate(const std::vector<int32_t>& extra, uint8_t setLength, uint8_t setByte) {
  // Unlike headerItems, the date item can carry extra values and the attribute set can have any
  // length, while method 0, size 10 and the full name stay fixed.
  Bytes out = "\x06" + varint(0);
  out += '\x46' + varint(int32_t(4 + extra.size())) + varint(307) + varint(12) + varint(30) +
         varint(0);
  for (int32_t v : extra) out += varint(v);
  out += '\x07' + varint(10);
  out += '\x08' + Bytes(1, char(setLength));
  // A length of 0 leaves the set empty, and a length of 2 with 0x80 gives the same bytes as
  // headerItems' default.
  if (setLength > 0) out += Bytes(1, char(setByte)) + Bytes(setLength - 1, '\0');
  out += '\x09' + lengthPrefixed("DIR\\NAME.TXT");
  return out;
}

// The attributes, size and segment that the archive should hold after reading the case's items.
struct HeaderCase {
  const char* name;
  Bytes items;
  uint32_t attributes;
  int32_t size;
  int32_t segment;
};

class ArchiveHeaderTest : public ArchiveTest {
 protected:
  // Opens an archive of one record and reads its head and header.
  void readOnly(const Bytes& recordBytes) {
    put("h.kvz", archiveHeader() + recordBytes + archiveTrailer());
    archive.archiveName = winPath("h.kvz");
    ASSERT_TRUE(archive.openArchive());
    ASSERT_TRUE(reader.dbMoreItems());
    archive.nextEntry(false);
  }
  // Closes the reader in case a test ends while a file is still open.
  void TearDown() override {
    reader.dbClose();
    ArchiveTest::TearDown();
  }
};

TEST_F(ArchiveHeaderTest, HeaderItemsTable) {
  const HeaderCase cases[] = {
      {"four date values: piece 1", itemsWithDate({}, 2, 0x80), 0x20, 10, 1},
      {"seven date values: the fifth is the piece", itemsWithDate({3, 99, 98}, 2, 0x80), 0x20, 10,
       3},
      {"read-only folder", itemsWithDate({}, 2, 0x28), 0x11, 10, 1},
      {"every attribute bit", itemsWithDate({}, 2, 0xFF), 0x37, 10, 1},
      {"empty attribute set", itemsWithDate({}, 0, 0), 0, 10, 1},
      {"setting record", '\x09' + lengthPrefixed("DIR\\NAME.TXT"), kv::kSettingAttributes, 0, 9},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before each read so that a record which sets no segment, as the setting record here,
    // shows 9 unchanged, while a file entry sets 1, or the fifth date value when there is one (3
    // of 3, 99, 98).
    archive.wantedSegment = 9;
    readOnly(record("NAME.TXT", c.items + dataList({})));
    EXPECT_EQ(archive.entryName, "NAME.TXT");
    EXPECT_EQ(archive.currentEntry.attributes, c.attributes);
    EXPECT_EQ(archive.currentEntry.size, c.size);
    EXPECT_EQ(archive.wantedSegment, c.segment);
    EXPECT_EQ(archive.currentEntry.fullName, "DIR\\NAME.TXT");
    // The position is after the full name: the data list (or the record's end) follows.
    if (c.attributes != kv::kSettingAttributes) reader.dbExpect(kv::itBlock, kv::modeList);
    // readOnly opens a new file on each round, so the previous one is closed first.
    reader.dbClose();
  }
}

struct TimeCase {
  int32_t day, hour, minute, second;
  host::SystemTime expected;  // year 0: no time
};

TEST_F(ArchiveHeaderTest, DayNumbersAndTimes) {
  // Day 0 is 29 February 1956, so day 307 is 1 January 1957: 306 days reach 31 December and one
  // more begins the new year.
  const TimeCase cases[] = {
      {0, 0, 0, 0, {1956, 2, 0, 29, 0, 0, 0, 0}},
      {307, 23, 59, 58, {1957, 1, 0, 1, 23, 59, 58, 0}},
      {307, 24, 0, 0, {}},  // no such hour
  };
  for (const TimeCase& c : cases) {
    EntryHeader h;
    h.day = c.day;
    h.hour = c.hour;
    h.minute = c.minute;
    h.second = c.second;
    h.fullName = "T";
    readOnly(entryRecord("T", h, {}));
    host::FileTime expected = 0;
    if (c.expected.year != 0) {
      // The expected value goes through the same host conversion, so it compares in the same units
      // as writeTime.
      ASSERT_TRUE(host::systemTimeToFileTime(c.expected, expected));
    }
    EXPECT_EQ(archive.currentEntry.writeTime, expected) << c.day << " " << c.hour;
    reader.dbClose();
  }
}

// A method above 3 prints a console message and throws ProgramExit with code 224 while the header
// is read, so readOnly never returns.
TEST_F(ArchiveHeaderTest, MethodAboveThreeEndsTheProgram) {
  EntryHeader h;
  h.method = 4;
  h.fullName = "NEW.DAT";
  try {
    readOnly(entryRecord("NEW.DAT", h, {}));
    ADD_FAILURE() << "the run went on";
  } catch (const kv::ProgramExit& e) {
    EXPECT_EQ(e.code, 224);
  }
  EXPECT_EQ(consoleOutput(), "Database version is 4 but this program handles only version 3\n");
}

// The method is kept as stored, even -5, and only method 1 gets a growth margin of 1; every other
// method tried here gets 2.
TEST_F(ArchiveHeaderTest, MethodsAndGrowthMargins) {
  const int32_t methods[] = {1, 2, 3, 0, -5};
  const int32_t margins[] = {1, 2, 2, 2, 2};
  for (size_t i = 0; i < 5; ++i) {
    EntryHeader h;
    h.method = methods[i];
    h.fullName = "M";
    readOnly(entryRecord("M", h, {}));
    EXPECT_EQ(archive.entryMethod, methods[i]);
    EXPECT_EQ(archive.growthMargin, margins[i]);
    reader.dbClose();
  }
}

struct OpenCase {
  const char* name;
  std::string file;  // bytes, or empty for no file
  int32_t ioStatus;
};

// Each failure sets ioStatus, leaves no current reader and shows exactly one box: 2 for a missing
// file, -2 for bytes that aren't a record stream, -3 for a lower-case type text.
TEST_F(ArchiveHeaderTest, OpenFailuresAreReportedInABox) {
  const OpenCase cases[] = {
      {"missing file", "", 2},
      {"not a record-stream file", "just some text, long enough", -2},
      {"type text in lower case", archiveHeader("zip") + archiveTrailer(), -3},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // A name of its own for each case, so a file written for one case is never opened by another.
    const std::string name = std::string("o") + std::to_string(c.ioStatus) + ".kvz";
    if (!c.file.empty()) put(name, c.file);
    archive.archiveName = winPath(name);
    EXPECT_FALSE(archive.openArchive());
    EXPECT_EQ(input.ioStatus, c.ioStatus);
    EXPECT_EQ(reader.currentReader, nullptr);
    // The -3 message names the path upper-cased, while the other statuses use errorText's wording.
    const std::string text = c.ioStatus == -3
                                 ? kv::upperAscii(winPath(name)) + " is not a Kestrova ZIP file"
                                 : kv::errorText(c.ioStatus, winPath(name)).str();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text});
  }
}

// With a log open, the failure is written to it as a CRLF-ended line and no box is shown.
TEST_F(ArchiveHeaderTest, OpenFailureGoesToTheOpenLog) {
  input.logFile.bind(winPath("run.log"));
  ASSERT_EQ(input.logFile.create(), 0u);
  input.logOpen = true;
  archive.archiveName = winPath("NONE.KVZ");
  EXPECT_FALSE(archive.openArchive());
  input.logFile.close();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(readFile(dir.path() + "/run.log"), "File not found: " + winPath("NONE.KVZ") + "\r\n");
}

// With no name set, openArchive prompts for one, and the typed name is stored upper-cased with its
// slashes turned into backslashes.
TEST_F(ArchiveHeaderTest, NameIsAskedForWhenNoneIsGiven) {
  put("ASKED.KVZ", archiveHeader() + archiveTrailer());
  typeLines(dir.path() + "/asked.kvz\n");  // typed with "/" for "\"
  EXPECT_TRUE(archive.openArchive());
  EXPECT_EQ(consoleOutput(), "ZIP file name: ");
  std::string expected = kv::upperAscii(dir.path() + "/asked.kvz");
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(archive.archiveName, expected);
  reader.dbClose();
  archive.archiveName.clear();
  // Once the scripted input has ended, the name read is empty, so openArchive fails without
  // showing a box.
  EXPECT_FALSE(archive.openArchive());  // the input has ended: an empty name
  EXPECT_TRUE(boxes.empty());
}

// The record walk of a listing: a short continuation moves to the next segment, whose first
// record (the continued piece) is met with its piece number; a long continuation names the
// entry the next segment starts with.
TEST_F(ArchiveHeaderTest, ContinuationRecordsWhenRecordsAreOnlyListed) {
  // BIG.DAT's 8 bytes are split between L.R01 and L.R02, the piece in L.R02 carrying segment 2,
  // and L.R02 ends with a long continuation naming NEXT.DAT, which begins L.R03.
  EntryHeader big;
  big.size = 8;
  big.fullName = "BIG.DAT";
  EntryHeader piece = big;
  piece.segment = 2;
  EntryHeader next;
  next.size = 4;
  next.fullName = "NEXT.DAT";
  EntryHeader last;
  last.fullName = "LAST.DAT";
  put("L.R01", archiveHeader() + entryRecord("BIG.DAT", big, {"1234"}) + shortContinuation() +
                   archiveTrailer());
  put("L.R02", archiveHeader() + entryRecord("BIG.DAT", piece, {"5678"}) + longContinuation(next) +
                   archiveTrailer());
  put("L.R03", archiveHeader() + entryRecord("NEXT.DAT", next, {"next"}) +
                   entryRecord("LAST.DAT", last, {}) + archiveTrailer());
  archive.archiveName = winPath("L.R01");
  ASSERT_TRUE(archive.openArchive());
  std::vector<std::pair<std::string, int32_t>> seen;
  while (reader.dbMoreItems()) {
    archive.nextEntry(false);
    seen.push_back({archive.currentEntry.fullName.str(), archive.wantedSegment});
    reader.dbSkipRecord();
  }
  // As in extractAll, the walk ends by finding the END marker of the last segment.
  reader.dbFind(kv::kEndMarkerName);
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"BIG.DAT", 1}, {"BIG.DAT", 2}, {"NEXT.DAT", 1}, {"LAST.DAT", 1}};
  // Neither continuation record appears as an entry of its own: the walk reports only the four
  // file records.
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ArchiveHeaderTest, NegativeBlockLengthIsAFormatError) {
  EntryHeader h;
  h.size = 4;
  h.fullName = "NEG.DAT";
  // The block length is written as the builder's negative varint, which reading turns into a
  // format error.
  put("n.kvz", archiveHeader() +
                   record("NEG.DAT", headerItems(h) + "\xce" + varint(-4) + "abcd" + '\0') +
                   archiveTrailer());
  EXPECT_THROW(extractAll(winPath("n.kvz")), kv::EInvalidKFF);
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Number out of range"});
}

// An entry whose data falls short at the end of the last segment body: the data ends there,
// nothing is taken for another segment, and the END marker is found after it.
TEST_F(ArchiveHeaderTest, ShortEntryAtTheEndOfTheBody) {
  // The recorded size is 10 but only 4 bytes follow, so the extracted content is "abcd" while
  // recordedSize still reads 10, with no box and no console output.
  EntryHeader h;
  h.size = 10;
  h.fullName = "SHORT.DAT";
  put("s.kvz", archiveHeader() + entryRecord("SHORT.DAT", h, {"abcd"}) + archiveTrailer());
  std::vector<Extracted> got = extractAll(winPath("s.kvz"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].content, "abcd");
  EXPECT_EQ(got[0].recordedSize, 10);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(consoleOutput(), "");
}

}  // namespace
}  // namespace kvtest
