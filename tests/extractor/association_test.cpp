// Registration of the ".kvz" file type under HKEY_CLASSES_ROOT.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "extractor/file_association.h"
#include "host/registry.h"
#include "tests/support/test_support.h"

namespace {

// The default value of a key under HKEY_CLASSES_ROOT: "<missing key>", "<no value>" or its text.
std::string defaultValue(const std::string& key) {
  // A nonzero result from open or queryValue counts as absent, which gives the two marker strings.
  host::RegKey k;
  if (k.open(host::Hive::ClassesRoot, key) != 0) return "<missing key>";
  host::RegValue value;
  if (k.queryValue("", value) != 0) return "<no value>";
  EXPECT_EQ(value.type, host::kRegSz);
  EXPECT_FALSE(value.data.empty());
  EXPECT_EQ(value.data.back(), '\0');  // stored with its terminating zero byte
  // The trailing zero byte is dropped, so the comparison is with the bare text.
  return value.data.substr(0, value.data.size() - 1);
}

const char* kCommandKey = "KestrovaZip\\shell\\open\\command";

TEST(FileAssociation, FirstRunRegistersAndLaterRunsChangeNothing) {
  kvtest::ScopedHostDir host;
  kv::registerFileType("C:\\MY TOOLS\\KVZIP.EXE");
  EXPECT_EQ(defaultValue(".kvz"), "KestrovaZip");
  EXPECT_EQ(defaultValue(".kvz\\DefaultIcon"), "C:\\MY TOOLS\\KVZIP.EXE,0");
  // The path is written without quotes, even with a space in it.
  EXPECT_EQ(defaultValue(kCommandKey), "C:\\MY TOOLS\\KVZIP.EXE UNPACK \"%1\" *.*");

  // A second registration that names a different program changes none of the values written by the
  // first one.
  kv::registerFileType("D:\\OTHER\\KVZIP.EXE");
  EXPECT_EQ(defaultValue(".kvz\\DefaultIcon"), "C:\\MY TOOLS\\KVZIP.EXE,0");
  EXPECT_EQ(defaultValue(kCommandKey), "C:\\MY TOOLS\\KVZIP.EXE UNPACK \"%1\" *.*");
}

TEST(FileAssociation, ProgramPathWithoutADriveLetterLeavesTheCommandEmpty) {
  kvtest::ScopedHostDir host;
  // A UNC path still gets its icon, but no command value is written.
  kv::registerFileType("\\\\SERVER\\TOOLS\\KVZIP.EXE");
  EXPECT_EQ(defaultValue(".kvz\\DefaultIcon"), "\\\\SERVER\\TOOLS\\KVZIP.EXE,0");
  EXPECT_EQ(defaultValue(kCommandKey), "<no value>");
}

TEST(FileAssociation, CopyOnADisketteOrCdLeavesTheCommandEmpty) {
  for (const char* type : {"removable", "cdrom"}) {
    // A fresh host directory and drive on each pass keep the first pass's registry out of the
    // second.
    kvtest::ScopedHostDir host;
    kvtest::TempDir drive;
    // host.ini maps A to the temporary folder and gives it the drive type being tested.
    std::ofstream(host.path() + "/host.ini")
        << "[drives]\nC=/\nA=" << drive.path() << "\n[drive types]\nA=" << type << "\n";
    kv::registerFileType("A:\\KVZIP.EXE");
    EXPECT_EQ(defaultValue(".kvz"), "KestrovaZip") << type;
    EXPECT_EQ(defaultValue(".kvz\\DefaultIcon"), "A:\\KVZIP.EXE,0") << type;
    EXPECT_EQ(defaultValue(kCommandKey), "<no value>") << type;
  }
}

// Unlike a removable drive or a CD, a drive of type remote gets the open command.
TEST(FileAssociation, ANetworkDriveGetsTheCommand) {
  kvtest::ScopedHostDir host;
  kvtest::TempDir drive;
  std::ofstream(host.path() + "/host.ini")
      << "[drives]\nC=/\nN=" << drive.path() << "\n[drive types]\nN=remote\n";
  kv::registerFileType("N:\\KVZIP.EXE");
  EXPECT_EQ(defaultValue(kCommandKey), "N:\\KVZIP.EXE UNPACK \"%1\" *.*");
}

}  // namespace
