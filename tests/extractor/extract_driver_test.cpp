// The extraction driver run in-process on small archives: settings and files in order, plain and
// wildcard specs, list files, further specs typed at the prompt, the size check, output specs with
// the stored folder, file times and attributes, and the log.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "host/files.h"
#include "host/process_info.h"
#include "host/profile.h"
#include "host/syscalls.h"
#include "tests/extractor/extract_fixture.h"

namespace kvtest {
namespace {

using ExtractDriver = KvzipTest;

// Writes to files fail as on a full disk; the console still works.
ssize_t (*consoleWrite)(int, const void*, size_t) = nullptr;
ssize_t diskFullWrite(int fd, const void* bytes, size_t n) {
  if (fd > 2) {
    errno = ENOSPC;
    return -1;
  }
  return consoleWrite(fd, bytes, n);
}

// Entry lines of the archives below: 1 January 1957, 12:30.
std::string line(const std::string& fullName, int size) {
  return fullName + " 01/01/1957 12:30 " + std::to_string(size);
}

TEST_F(ExtractDriver, SettingRecordsAndFilesAreProcessedInOrder) {
  // A matched setting record keeps its end byte for the driver: the file after it is found.
  putArchive("ARC.KVZ", {settingRecord("KVT_ONE", "one"), settingRecord("KVT_TWO", "two  "),
                         storedEntry("A.TXT", "alpha")});
  EXPECT_EQ(run("UNPACK ARC.KVZ"), 0);
  EXPECT_EQ(output(),
            "Set KVT_ONE=one\nSet KVT_TWO=two\n" + line("A.TXT", 5) + "\nCreating file A.TXT\n");
  EXPECT_EQ(fileText("A.TXT"), "alpha");
  EXPECT_EQ(host::readProfileString(winPath("KV.INI"), "KESTROVA", "KVT_ONE"), "one");
  EXPECT_EQ(host::readProfileString(winPath("KV.INI"), "KESTROVA", "KVT_TWO"), "two");
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"1 files found"});
}

TEST_F(ExtractDriver, ListingsOfSettingsAndFiles) {
  putArchive("ARC.KVZ",
             {settingRecord("KVT_ONE", "one"), storedEntry("A.TXT", "alpha", "D\\A.TXT")});
  putArchive("SET.KVZ", {settingRecord("KVT_ONE", "one")});
  EXPECT_EQ(run("CAT ARC.KVZ"), 0);
  EXPECT_EQ(run("INI CAT ARC.KVZ"), 0);
  EXPECT_EQ(run("CAT SET.KVZ"), 0);
  EXPECT_EQ(output(), "Set KVT_ONE=one\n  " + line("D\\A.TXT", 5) + "\nKVT_ONE=one\n  " +
                          line("D\\A.TXT", 5) + "\nSet KVT_ONE=one\n");
  EXPECT_EQ(boxTexts(),
            (std::vector<std::string>{"1 files found", "1 files found", "Zip file listing"}));
  EXPECT_FALSE(exists("KV.INI"));  // CAT stores nothing
  EXPECT_FALSE(exists("A.TXT"));
}

TEST_F(ExtractDriver, PlainSpecsMatchNamesWithoutExtensionAndBackslashSpecsFullNames) {
  putArchive("ARC.KVZ", {storedEntry("README.TXT", "1", "DOCS\\README.TXT"),
                         storedEntry("README", "2", "README"), storedEntry("X.TXT", "3", "X.TXT")});
  EXPECT_EQ(run("UNPACK ARC.KVZ readme"), 0);
  EXPECT_EQ(fileText("README"), "2");
  EXPECT_FALSE(exists("README.TXT"));
  EXPECT_EQ(run("UNPACK ARC.KVZ docs\\*.TXT"), 0);
  EXPECT_EQ(fileText("README.TXT"), "1");
  EXPECT_FALSE(exists("X.TXT"));
  EXPECT_EQ(run("UNPACK ARC.KVZ nothing.txt"), 0);
  EXPECT_EQ(run("UNPACK ARC.KVZ *.doc"), 0);
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"1 files found", "1 files found",
                                                  "Failed to find file NOTHING.TXT",
                                                  "Failed to find any files matching *.DOC"}));
}

TEST_F(ExtractDriver, ListFileSpecsSearchOnFromTheLastMatch) {
  // B.TXT is stored before A.TXT. The list's own name is the first spec.
  putArchive("ARC.KVZ", {storedEntry("B.TXT", "b"), storedEntry("A.TXT", "a")});
  dir.write("FILES.LST", "A.TXT\r\n%1 B.TXT\r\nC.TXT\r\n");
  EXPECT_EQ(run("UNPACK ARC.KVZ ^FILES.LST"), 0);
  EXPECT_EQ(boxTexts(),
            (std::vector<std::string>{"Failed to find file FILES.LST", "Failed to find file B.TXT",
                                      "Failed to find file C.TXT", "1 files found"}));
  EXPECT_EQ(fileText("A.TXT"), "a");
  EXPECT_FALSE(exists("B.TXT"));
  EXPECT_EQ(output().rfind("Commands being read from FILES.LST\n", 0), 0u);
}

TEST_F(ExtractDriver, WithoutAListACommandHandlesOneSpecEvenWithPrompt) {
  putArchive("ARC.KVZ",
             {storedEntry("A.TXT", "a"), storedEntry("B.TXT", "b"), storedEntry("C.DOC", "c")});
  EXPECT_EQ(run("PROMPT UNPACK ARC.KVZ B.TXT"), 0);
  EXPECT_EQ(fileText("B.TXT"), "b");
  EXPECT_FALSE(exists("A.TXT"));
  EXPECT_FALSE(exists("C.DOC"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"1 files found"});

  // A spec typed at the driver's own prompt is the command's one spec as well: the line after it
  // is left for whatever reads the console next.
  ScriptedConsole::output().clear();
  typeLines("ARC.KVZ\nc.doc\na.txt\n");
  EXPECT_EQ(run("UNPACK"), 0);
  EXPECT_EQ(output(), "ZIP file name: File spec for files to be extracted: " + line("C.DOC", 1) +
                          "\nCreating file C.DOC\n");
}

TEST_F(ExtractDriver, SizeMismatchStopsAWildcardCommand) {
  EntryHeader h;
  h.size = 10;
  h.fullName = "A.TXT";
  putArchive("ARC.KVZ", {entryRecord("A.TXT", h, {"short"}), storedEntry("B.TXT", "b")});
  EXPECT_EQ(run("UNPACK ARC.KVZ"), 0);
  EXPECT_EQ(fileText("A.TXT"), "short");
  EXPECT_FALSE(exists("B.TXT"));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "*** File size recorded as 10 but file is 5 bytes. Press return ");
  EXPECT_EQ(boxes[0].caption, host::programFileName());
  EXPECT_EQ(boxes[1].text, "1 files found");
}

TEST_F(ExtractDriver, StoredFolderGoesWhereTheSpecHasTwoBackslashes) {
  putArchive("ARC.KVZ", {storedEntry("README.TXT", "r", "DOCS\\README.TXT")});
  EXPECT_EQ(run("UNPACK ARC.KVZ *.* OUT\\\\*.*"), 0);  // without MD the folder is missing
  EXPECT_FALSE(exists("OUT"));
  EXPECT_NE(output().find("OUT\\DOCS\\README.TXT"), std::string::npos);
  EXPECT_EQ(run("MD UNPACK ARC.KVZ *.* OUT//"), 0);  // "/" typed for "\"
  EXPECT_EQ(fileText("OUT/DOCS/README.TXT"), "r");
}

TEST_F(ExtractDriver, FileTimeAndAttributesComeFromTheEntry) {
  EntryHeader h;
  h.day = 17631;  // 7 June 2004
  h.hour = 9;
  h.minute = 5;
  h.second = 30;
  h.size = 2;
  h.attributeSet = 0x20 | 0x80;  // read-only, archive
  h.fullName = "R.TXT";
  putArchive("ARC.KVZ", {entryRecord("R.TXT", h, {"ro"})});
  EXPECT_EQ(run("UNPACK ARC.KVZ"), 0);
  host::FindData info;
  ASSERT_EQ(host::getFileInfo(winPath("R.TXT"), info), 0u);
  host::SystemTime st;
  ASSERT_TRUE(host::fileTimeToSystemTime(info.lastWriteTime, st));
  EXPECT_EQ(std::vector<int>({st.year, st.month, st.day, st.hour, st.minute, st.second}),
            std::vector<int>({2004, 6, 7, 9, 5, 30}));
  EXPECT_EQ(info.attributes & (host::kAttrReadOnly | host::kAttrDirectory), host::kAttrReadOnly);
}

TEST_F(ExtractDriver, LogAppendsOrStartsAfreshWithHeaders) {
  putArchive("ARC.KVZ", {storedEntry("A.TXT", "a")});
  dir.write("RUN.LOG", "old\r\n");
  EXPECT_EQ(run("LOG RUN.LOG UNPACK ARC.KVZ A.TXT *.* UNPACK ARC.KVZ"), 0);
  const std::string once = "KVZIP version 3.17\r\n";
  const std::string log = fileText("RUN.LOG");
  EXPECT_EQ(log.rfind("old\r\n" + once, 0), 0u) << log;
  EXPECT_EQ(
      log.find(" current directory " + winPath("") + "\r\nUnzipping " + winPath("ARC.KVZ") +
               " to " + winPath("") + "\\\r\n" + line("A.TXT", 1) + "\r\nCreating file A.TXT\r\n"),
      log.find(" current directory "))
      << log;
  EXPECT_NE(log.find(once, log.find(once) + 1), std::string::npos);  // appended a second time
  EXPECT_EQ(output(), "");     // progress lines went to the log
  EXPECT_TRUE(boxes.empty());  // and so does the summary

  EXPECT_EQ(run("LOG NEW.LOG UNPACK ARC.KVZ A.TXT *.* UNPACK ARC.KVZ"), 0);
  const std::string fresh = fileText("NEW.LOG");
  EXPECT_EQ(fresh.find(once, 1), std::string::npos) << fresh;  // the second opening started afresh
}

TEST_F(ExtractDriver, CorruptLzwStreamIsReportedAndTheNextEntryExtracted) {
  // The first code is a byte code instead of the clear code: "Illegal code" at once, with most of
  // a large block still unread.
  EntryHeader h;
  h.method = 1;
  h.size = 30000;
  h.fullName = "BAD.TXT";
  const Bytes garbage = Bytes("\x20\x80", 2) + Bytes(19998, '\x55');
  putArchive("ARC.KVZ", {entryRecord("BAD.TXT", h, {garbage, "more"}), storedEntry("A.TXT", "a")});
  dir.write("L.LST", "BAD.TXT\r\nA.TXT\r\n");
  EXPECT_EQ(run("UNPACK ARC.KVZ ^L.LST"), 0);
  ASSERT_EQ(boxes.size(), 4u) << ::testing::PrintToString(boxTexts());
  EXPECT_EQ(boxes[0].text, "Failed to find file L.LST");
  EXPECT_EQ(boxes[1].text, "Illegal code");  // the decoder's format error box
  // The byte decoded before the failure is in the file and in the count.
  EXPECT_EQ(boxes[2].text, "*** File size recorded as 30000 but file is 1 bytes. Press return ");
  EXPECT_EQ(boxes[3].text, "2 files found");
  EXPECT_EQ(fileText("BAD.TXT"), "A");
  EXPECT_EQ(fileText("A.TXT"), "a");
}

TEST_F(ExtractDriver, FailedWriteOfATargetEndsTheProgramWithTheSystemCode) {
  putArchive("ARC.KVZ", {storedEntry("A.TXT", "alpha")});
  consoleWrite = host::syscalls().write;
  host::ScopedSyscall<ssize_t (*)(int, const void*, size_t)> full(&host::Syscalls::write,
                                                                  &diskFullWrite);
  EXPECT_EQ(run("UNPACK ARC.KVZ"), 112);  // disk full
  EXPECT_NE(output().find("Creating file A.TXT\n"), std::string::npos);
}

}  // namespace
}  // namespace kvtest
