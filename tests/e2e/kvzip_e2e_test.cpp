// kvzip run as a program: start and end, CAT and UNPACK of a multi-entry archive with settings,
// paths typed with "/", the overwrite question answered on standard input, refused names from
// hostile archives, a corrupt entry followed by a good one, and the exit codes.
#include <filesystem>
#include <string>

#include "tests/e2e/kvzip_run.h"

namespace kvtest {
namespace {

const std::string kReadme = "Read me first.\r\n";
const std::string kData(5000, 'd');
const std::string kTop = "top";

class KvzipE2E : public KvzipRun {
 protected:
  // Two settings, then files in folders: deflate (one of them in small blocks) and stored.
  void putDemo(const std::string& name) const {
    putArchive(name, {settingRecord("KVT_LANG", "EN"), settingRecord("KVT_MODE", "demo"),
                      deflatedEntry("README.TXT", "DOCS\\README.TXT", kReadme),
                      deflatedEntry("DATA.BIN", "BIN\\DATA.BIN", kData, 100),
                      storedEntry("TOP.TXT", "TOP.TXT", kTop)});
  }
};

TEST_F(KvzipE2E, InteractiveStartEndsAfterTwoEmptyLines) {
  const RunResult r = kvzip({}, "\n\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "KVZIP version 3.17\nThis program compresses or decompresses files\n"
            "Options (HELP for list): Option (HELP for list): ");
  // The file type was registered in this run's own host folder.
  EXPECT_NE(readFile(host.path() + "/registry/HKEY_CLASSES_ROOT.reg").find("KestrovaZip"),
            std::string::npos);
}

TEST_F(KvzipE2E, CatListsSettingsAndEntriesOfAnArchiveNamedThroughASetting) {
  putDemo("DEMO.KVZ");
  const RunResult r = kvzip({"CAT", "%KVT_ARC%"}, "", "KVT_ARC=" + winPath(hostPath("DEMO.KVZ")));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "Set KVT_LANG=EN\nSet KVT_MODE=demo\n"
            "  DOCS\\README.TXT 01/01/1957 12:30 16\n"
            "  BIN\\DATA.BIN 01/01/1957 12:30 5000\n"
            "  TOP.TXT 01/01/1957 12:30 3\n");
  EXPECT_NE(r.err.find("3 files found"), std::string::npos);
  EXPECT_FALSE(exists("KV.INI"));  // CAT stores no settings
}

TEST_F(KvzipE2E, UnpackWithLinuxPathsStoresSettingsAndFiles) {
  putDemo("demo.kvz");
  RunResult r = kvzip({"MD", "UNPACK", hostPath("demo.kvz"), "*.*", hostPath("out") + "/"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(fileText("out/README.TXT"), kReadme);
  EXPECT_EQ(fileText("out/DATA.BIN"), kData);
  EXPECT_EQ(fileText("out/TOP.TXT"), kTop);
  EXPECT_NE(r.out.find("Creating file " + winPath(hostPath("out/TOP.TXT")).substr(2) + "\n"),
            std::string::npos)
      << r.out;
  const std::string ini = fileText("KV.INI");
  EXPECT_NE(ini.find("KVT_LANG=EN"), std::string::npos) << ini;
  EXPECT_NE(ini.find("KVT_MODE=demo"), std::string::npos) << ini;

  // Two slashes in a row: the stored folders are kept below the output folder.
  r = kvzip({"MD", "UNPACK", "demo.kvz", "*.*", "tree//"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(fileText("tree/DOCS/README.TXT"), kReadme);
  EXPECT_EQ(fileText("tree/BIN/DATA.BIN"), kData);
  EXPECT_EQ(fileText("tree/TOP.TXT"), kTop);
}

TEST_F(KvzipE2E, OverwriteQuestionIsAnsweredOnStandardInput) {
  putDemo("demo.kvz");
  work.write("TOP.TXT", "mine");
  RunResult r = kvzip({"NEW", "UNPACK", "demo.kvz", "top.txt"}, "n\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("File TOP.TXT exists. OK to overwrite?"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("skipping TOP.TXT\n"), std::string::npos) << r.out;
  EXPECT_EQ(fileText("TOP.TXT"), "mine");

  r = kvzip({"NEW", "UNPACK", "demo.kvz", "top.txt"}, "y\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("Creating file TOP.TXT\n"), std::string::npos) << r.out;
  EXPECT_EQ(fileText("TOP.TXT"), kTop);
}

TEST_F(KvzipE2E, NamesLeadingOutOfTheOutputFolderAreRefused) {
  // Run two folders down, so that ".." would still land inside the test's folder.
  std::filesystem::create_directories(hostPath("a/b"));
  putArchive("a/b/evil.kvz", {storedEntry("..\\KVZE2E_UP.TXT", "UP.TXT", "x"),
                              storedEntry("C:\\KVZE2E_DRIVE.TXT", "D.TXT", "x"),
                              storedEntry("\\KVZE2E_ROOT.TXT", "R.TXT", "x"),
                              storedEntry("FOLDER.TXT", "..\\..\\FOLDER.TXT", "f"),
                              storedEntry("WILD.TXT", "..*\\WILD.TXT", "w"),
                              storedEntry("OK.TXT", "SUB\\OK.TXT", "ok")});
  RunResult r = kvzip({"UNPACK", "evil.kvz"}, "", "", "a/b");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* name : {"..\\KVZE2E_UP.TXT", "C:\\KVZE2E_DRIVE.TXT", "\\KVZE2E_ROOT.TXT"}) {
    EXPECT_NE(r.out.find(std::string("*** Unsafe name in archive, not extracted: ") + name + "\n"),
              std::string::npos)
        << r.out;
  }
  EXPECT_FALSE(exists("a/KVZE2E_UP.TXT"));
  EXPECT_FALSE(std::filesystem::exists("/KVZE2E_DRIVE.TXT"));
  EXPECT_FALSE(std::filesystem::exists("/KVZE2E_ROOT.TXT"));
  EXPECT_EQ(fileText("a/b/FOLDER.TXT"), "f");  // its stored folder is not used here
  EXPECT_EQ(fileText("a/b/OK.TXT"), "ok");

  // With the stored folders in use, the folder part of a full name is checked too ("..*" would
  // turn into ".." in the target pattern: out\..\WILD.TXT).
  std::filesystem::remove(hostPath("a/b/WILD.TXT"));
  r = kvzip({"MD", "UNPACK", "evil.kvz", "*.*", "out\\\\"}, "", "", "a/b");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("*** Unsafe name in archive, not extracted: ..\\..\\FOLDER.TXT\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("*** Unsafe name in archive, not extracted: ..*\\WILD.TXT\n"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(exists("a/FOLDER.TXT"));
  EXPECT_FALSE(exists("FOLDER.TXT"));
  EXPECT_FALSE(exists("a/b/WILD.TXT"));
  EXPECT_EQ(fileText("a/b/out/SUB/OK.TXT"), "ok");
}

TEST_F(KvzipE2E, CorruptEntryIsReportedAndTheNextOneExtracted) {
  Bytes bad = zlibStream(kData);
  bad[2] = '\xff';  // the first block claims the reserved block type
  EntryHeader h;
  h.method = 3;
  h.size = static_cast<int32_t>(kData.size());
  h.fullName = "BAD.TXT";
  putArchive("c.kvz",
             {entryRecord("BAD.TXT", h, {bad}), deflatedEntry("GOOD.TXT", "GOOD.TXT", kReadme)});
  work.write("L.LST", "BAD.TXT\nGOOD.TXT\n");
  const RunResult r = kvzip({"UNPACK", "c.kvz", "^L.LST"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("Creating file BAD.TXT\ninvalid block type\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("*** File size recorded as 5000 but file is 0 bytes."), std::string::npos);
  EXPECT_EQ(fileText("GOOD.TXT"), kReadme);
}

TEST_F(KvzipE2E, ExitCodes) {
  EntryHeader m4;
  m4.method = 4;
  m4.fullName = "M4.TXT";
  putArchive("m4.kvz", {entryRecord("M4.TXT", m4, {})});
  // A data block that runs past the end of the file.
  EntryHeader cut;
  cut.size = 100;
  cut.fullName = "CUT.TXT";
  work.write("cut.kvz", archiveHeader() + lengthPrefixed("CUT.TXT") + Bytes(1, '\0') + "\xcf" +
                            headerItems(cut) + "\xce" + varint(100) + "abc");
  // A record whose tag is not a record's.
  work.write("bad.kvz", archiveHeader() + lengthPrefixed("X") + Bytes(1, '\0') + "\x0e\x01" +
                            archiveTrailer());
  // The first of two segment files; the second is missing and no name is given for it.
  EntryHeader split;
  split.size = 6;
  split.fullName = "S.TXT";
  work.write("split.kvz", archiveHeader() + entryRecord("S.TXT", split, {"abc"}) +
                              shortContinuation() + archiveTrailer());

  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // expected in standard output
    std::string err;  // expected in standard error
  } cases[] = {
      {{"CAT", "m4.kvz"},
       224,
       "Database version is 4 but this program handles only version 3\n",
       ""},
      {{"UNPACK", "cut.kvz"}, 199, "", "Unexpected EOF"},
      {{"CAT", "bad.kvz"}, 217, "", "expected item type 207"},
      {{"CAT", "split.kvz"}, 199, "Name of next ZIP file: ", ""},
      {{"CAT", "missing.kvz"}, 0, "", "0 files found"},
      {{"CD", "nowhere", "HELP"}, 0, "Options are:\n", "Failed to change directory"},
  };
  for (const Case& c : cases) {
    const RunResult r = kvzip(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args[1] << "\n" << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args[1] << "\n" << r.err;
  }
}

}  // namespace
}  // namespace kvtest
