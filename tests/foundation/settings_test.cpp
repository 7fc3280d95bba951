/*
 * Tests for SettingsStore, which reads a named setting first from WIN.INI's KESTROVA section, then
 * from the environment, then from the KESTROVA section of a KV.INI file. The KV.INI path comes
 * from the KESTROVA setting: first the environment, then the registry (extractor only), then the
 * program folder. The fixture clears the test variables and points kvIni into a temporary folder,
 * while ScopedHostDir gives each test its own host state. The checks cover the 15-byte name limit
 * outside KV.INI, where writes land, deleting on an empty value, a once-per-store warning when
 * KV.INI cannot be written, and registry string lookups.
 */
#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/host_dir.h"
#include "host/process_info.h"
#include "host/profile.h"
#include "host/registry.h"
#include "tests/foundation/foundation_fixture.h"
#include "tests/support/test_support.h"

namespace kv {
namespace {

using kvtest::winPath;

// A fresh host folder, a KV.INI in a temporary folder, and clean environment variables.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These four names are cleared before and after each test so no value set in one test leaks
    // into the next.
    for (const char* name : {"KESTROVA", "KVTESTNAME", "KVTESTNAME12345", "KVTESTENVONLY"}) {
      host::setEnvironment(name, std::nullopt);
    }
    kvIni = winPath(files.path()) + "\\KV.INI";
  }
  void TearDown() override {
    for (const char* name : {"KESTROVA", "KVTESTNAME", "KVTESTNAME12345", "KVTESTENVONLY"}) {
      host::setEnvironment(name, std::nullopt);
    }
  }
  // Setting KESTROVA in WIN.INI's KESTROVA section to kvIni makes the store use the temporary
  // KV.INI.
  void pointWinIniAtKvIni() { host::writeWinIniString("KESTROVA", "KESTROVA", kvIni); }

  kvtest::ScopedHostDir hostDir;
  kvtest::TempDir files;
  std::string kvIni;
};

TEST_F(SettingsTest, LookupOrderWinIniThenEnvironmentThenKvIni) {
  pointWinIniAtKvIni();
  host::writeProfileString(kvIni, "KESTROVA", "KVTESTNAME", "from-kv-ini");
  SettingsStore store(Flavour::Extractor);
  // Only KV.INI has the name at first. Each later source added takes over, which shows WIN.INI,
  // then the environment, then KV.INI.
  EXPECT_EQ(store.readSetting("KVTESTNAME").str(), "from-kv-ini");
  host::setEnvironment("KVTESTNAME", "from-env");
  EXPECT_EQ(store.readSetting("KVTESTNAME").str(), "from-env");
  host::writeWinIniString("KESTROVA", "KVTESTNAME", "from-win-ini");
  EXPECT_EQ(store.readSetting("KVTESTNAME").str(), "from-win-ini");
  EXPECT_EQ(store.readUserSetting("KVTESTNAME").str(), "from-win-ini");
  // A name found nowhere reads as an empty string.
  EXPECT_EQ(store.readSetting("KVTESTMISSING").str(), "");
}

TEST_F(SettingsTest, LongNamesUseFifteenBytesExceptInKvIni) {
  pointWinIniAtKvIni();
  const std::string longName = "KVTESTNAME12345ABCDE";  // 20 bytes
  host::writeProfileString(kvIni, "KESTROVA", longName, "whole-name");
  host::writeProfileString(kvIni, "KESTROVA", "KVTESTNAME12345", "cut-name");
  SettingsStore store(Flavour::Wizard);
  // The 20-byte name is looked up whole in KV.INI but cut to 15 bytes in the environment and
  // WIN.INI, so the 15-byte entries there take over.
  EXPECT_EQ(store.readSetting(longName).str(), "whole-name");
  host::setEnvironment("KVTESTNAME12345", "env-cut");
  EXPECT_EQ(store.readSetting(longName).str(), "env-cut");
  host::writeWinIniString("KESTROVA", "KVTESTNAME12345", "ini-cut");
  EXPECT_EQ(store.readSetting(longName).str(), "ini-cut");

  const std::string overLong(300, 'N');  // a name past every limit is still just a name
  EXPECT_EQ(store.readSetting(overLong).str(), "");
  EXPECT_TRUE(store.writeSetting(overLong, "v"));
  // The write stores the value under the first 15 bytes of the name.
  EXPECT_EQ(store.readSetting(overLong.substr(0, 15)).str(), "v");
}

TEST_F(SettingsTest, WritesGoWhereTheSettingIsFound) {
  pointWinIniAtKvIni();
  SettingsStore store(Flavour::Extractor);
  host::setEnvironment("KVTESTENVONLY", "env");
  // A name found only in the environment is written to WIN.INI, not to KV.INI.
  EXPECT_TRUE(store.writeSetting("KVTESTENVONLY", "new"));
  EXPECT_EQ(host::readWinIniString("KESTROVA", "KVTESTENVONLY"), "new");
  EXPECT_EQ(host::readProfileString(kvIni, "KESTROVA", "KVTESTENVONLY"), "");

  // A name found nowhere is written to KV.INI.
  EXPECT_TRUE(store.writeSetting("KVTESTNAME", "kept"));
  EXPECT_EQ(host::readProfileString(kvIni, "KESTROVA", "KVTESTNAME"), "kept");
  EXPECT_EQ(host::readWinIniString("KESTROVA", "KVTESTNAME"), "");
  EXPECT_EQ(store.readSetting("KVTESTNAME").str(), "kept");

  EXPECT_TRUE(store.writeSetting("KVTESTNAME", ""));  // an empty value deletes the key
  EXPECT_EQ(store.readSetting("KVTESTNAME").str(), "");
  EXPECT_EQ(kvtest::readFile(files.path() + "/KV.INI").find("KVTESTNAME"), std::string::npos);

  EXPECT_FALSE(store.writeSetting("", "x"));  // no name: nothing is written
  EXPECT_TRUE(store.writeSetting("KVTESTNAME", std::string(300, 'v')));
  // A 300-byte value reads back as 253 bytes.
  EXPECT_EQ(store.readSetting("KVTESTNAME").str(), std::string(253, 'v'));
}

TEST_F(SettingsTest, FailedKvIniWriteWarnsOncePerRun) {
  const std::string unwritable = winPath(files.path()) + "\\missing\\folder\\KV.INI";
  host::writeWinIniString("KESTROVA", "KESTROVA", unwritable);
  kvtest::BoxRecorder boxes;
  SettingsStore store(Flavour::Extractor);
  // The KV.INI path points into folders that do not exist, so the write fails and one OK box with
  // a warning icon names the file.
  EXPECT_FALSE(store.writeSetting("KVTESTNAME", "a"));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Unable to write to INI file");
  EXPECT_EQ(boxes.boxes[0].text, unwritable);
  EXPECT_EQ(boxes.boxes[0].flags, host::kBoxOk | host::kBoxIconWarning);
  EXPECT_FALSE(store.writeWarningOn());

  // The failed write shows no second box, because the warning is already off for this store.
  EXPECT_FALSE(store.writeSetting("KVTESTNAME", "b"));
  EXPECT_EQ(boxes.boxes.size(), 1u);

  pointWinIniAtKvIni();
  EXPECT_TRUE(store.writeSetting("KVTESTNAME", "c"));
  EXPECT_EQ(boxes.boxes.size(), 1u);
  // A fresh run warns again.
  host::writeWinIniString("KESTROVA", "KESTROVA", unwritable);
  // A new store starts with the warning on again.
  SettingsStore nextRun(Flavour::Extractor);
  EXPECT_FALSE(nextRun.writeSetting("KVTESTNAME", "d"));
  EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(SettingsTest, RegistryNamesKvIniForTheExtractorOnly) {
  // writeKeyString stores the KV.INI path in the registry, and the extractor takes it from there
  // and reports it as found.
  SettingsStore::writeKeyString("KESTROVA", kvIni);
  SettingsStore extractor(Flavour::Extractor);
  const SettingsFilePath fromRegistry = extractor.settingsFilePath();
  EXPECT_EQ(fromRegistry.path.str(), kvIni);
  EXPECT_TRUE(fromRegistry.found);
  EXPECT_EQ(extractor.readSetting("KESTROVA").str(), kvIni);

  SettingsStore wizard(Flavour::Wizard);
  // The wizard ignores the registry value.
  EXPECT_FALSE(wizard.settingsFilePath().found);

  host::setEnvironment("KESTROVA", "C:\\ENV\\KV.INI");  // the environment comes before
  EXPECT_EQ(extractor.settingsFilePath().path.str(), "C:\\ENV\\KV.INI");
  EXPECT_EQ(wizard.readSetting("KESTROVA").str(), "C:\\ENV\\KV.INI");
}

TEST_F(SettingsTest, KeyStringsMatchNamesIgnoringCaseAndOnlyText) {
  host::RegKey key;
  ASSERT_EQ(key.create(host::Hive::CurrentUser, "SOFTWARE\\KESTROVA"), 0u);
  // The DWORD value holds 1. It and the string value Other sit next to the Kestrova value written
  // below.
  key.setValue("Number", host::kRegDword, std::string("\x01\x00\x00\x00", 4));
  key.setString("Other", "x");
  key.close();
  SettingsStore::writeKeyString("Kestrova", std::string(255, 'p'));
  // The name matches regardless of case, and a 255-byte value reads back as 254 bytes.
  EXPECT_EQ(SettingsStore::readKeyString("KESTROVA").str(), std::string(254, 'p'));
  // A name whose value is not a string reads as empty.
  EXPECT_EQ(SettingsStore::readKeyString("number").str(), "");
  EXPECT_EQ(SettingsStore::readKeyString("OTHER").str(), "x");
  EXPECT_EQ(SettingsStore::readKeyString("missing").str(), "");
}

// The default KV.INI lies in the program's folder (here the test program's): one test only, so
// that no other test sees the file it makes there.
TEST_F(SettingsTest, FirstWriteRegistersTheDefaultKvIni) {
  SettingsStore store(Flavour::Extractor);
  const SettingsFilePath byDefault = store.settingsFilePath();
  EXPECT_FALSE(byDefault.found);
  // With no setting anywhere, the path is the program folder plus KV.INI and is not marked found.
  EXPECT_EQ(byDefault.path.str(), SettingsStore::programFolder().str() + "KV.INI");
  std::string hostKvIni;
  // Any KV.INI left behind by an earlier run is removed so the write below has to create it.
  ASSERT_EQ(host::resolvePath(byDefault.path.view(), hostKvIni), 0u);
  std::filesystem::remove(hostKvIni);

  EXPECT_TRUE(store.writeSetting("KVTESTNAME", "first"));
  // The first successful write records the default path in WIN.INI, so later stores find it.
  EXPECT_EQ(host::readWinIniString("KESTROVA", "KESTROVA"), byDefault.path.str());
  EXPECT_TRUE(store.settingsFilePath().found);
  EXPECT_EQ(store.readSetting("KVTESTNAME").str(), "first");

  // The wizard's "KESTROVA" setting is a key like any other, here read from KV.INI itself.
  host::writeWinIniString("KESTROVA", "KESTROVA", std::nullopt);
  host::writeProfileString(byDefault.path.view(), "KESTROVA", "KESTROVA", "C:\\ELSEWHERE");
  SettingsStore wizard(Flavour::Wizard);
  EXPECT_EQ(wizard.readSetting("KESTROVA").str(), "C:\\ELSEWHERE");
  SettingsStore extractor(Flavour::Extractor);
  // The extractor still answers KESTROVA with its own KV.INI path rather than the key stored
  // inside that file.
  EXPECT_EQ(extractor.readSetting("KESTROVA").str(), byDefault.path.str());
  std::filesystem::remove(hostKvIni);
}

TEST(ProgramFacts, ProgramFolderEndsWithBackslash) {
  const std::string folder = SettingsStore::programFolder().str();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  // The program folder ends with a backslash and is a prefix of the program's full file name.
  EXPECT_EQ(host::programFileName().rfind(folder, 0), 0u);
  EXPECT_GT(SettingsStore::windowsMajorVersion(), 0u);
}

}  // namespace
}  // namespace kv
