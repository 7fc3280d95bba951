// Micro benchmarks of the foundation: wildcard matching and target names over a table of
// patterns and names, and setting lookups against a KV.INI of about 200 keys.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/settings.h"
#include "foundation/wildcard.h"
#include "host/paths.h"
#include "host/process_info.h"
#include "host/profile.h"

namespace {

// Pairs a wildcard pattern with a name to test against it. The rows include both matching and
// failing cases, plus long names where a star must scan far before the single B or the final C.
struct PatternName {
  const char* pattern;
  const char* name;
};

const std::vector<PatternName>& matchTable() {
  // A function-local static is built once on first use, so the timed loop measures matching alone
  // and not the construction of the table.
  static const std::vector<PatternName> table = {
      {"*", "README"},
      {"*.*", "SETUP.EXE"},
      {"*.TXT", "readme.txt"},
      {"*.TXT", "README.DOC"},
      {"A?C.*", "ABC.DAT"},
      {"*B*", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXBXXXXXXXXXX"},
      {"DOCS\\*.HLP", "DOCS\\KESTROVA.HLP"},
      {"*.", "MAKEFILE"},
      {"S*P.*", "SETUP.INF"},
      {"????????.???", "LONGNAME.TXT"},
      {"*.Z", "ARCHIVE.TAR.Z"},
      {"A*BB*C", "ABBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBC"},
  };
  return table;
}

void BM_MatchFileName(benchmark::State& state) {
  const auto& table = matchTable();
  // Summing every result and passing the total to DoNotOptimize keeps the matchFileName calls from
  // being removed as unused.
  size_t matches = 0;
  for (auto _ : state) {
    for (const PatternName& c : table) {
      matches += kv::matchFileName(c.pattern, c.name, kv::Flavour::Extractor);
    }
  }
  benchmark::DoNotOptimize(matches);
  // Every iteration matches each row once, so items are iterations times rows. For example, 1000
  // iterations over the 12 rows report 12000 items.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_MatchFileName);

void BM_BuildTargetName(benchmark::State& state) {
  struct SourcePattern {
    const char* source;
    const char* pattern;
  };
  const SourcePattern table[] = {
      {"FOO.TXT", "*.BAK"},
      {"C:\\DIR\\FOO.TXT", "D:\\*\\*.*"},
      {"DIR\\SUB\\LONGNAME.TXT", "X:????.*"},
      {"FOO", "*2.*"},
  };
  for (auto _ : state) {
    for (const SourcePattern& c : table) {
      // Each built name goes to DoNotOptimize, because the result is otherwise discarded and the
      // call could be optimised away.
      benchmark::DoNotOptimize(kv::buildTargetName(c.source, c.pattern));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * std::size(table)));
}
BENCHMARK(BM_BuildTargetName);

// A host folder of its own and a KV.INI of 200 keys, registered in its WIN.INI.
class SettingsMachine {
 public:
  // The folder name joins two random_device draws, so separate runs get separate folders.
  // KV_HOST_DIR is set to that folder before KV.INI and the WIN.INI entry are written.
  SettingsMachine() {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("kvbench-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    host::setEnvironment("KV_HOST_DIR", folder_.string());
    std::ofstream ini(folder_ / "KV.INI", std::ios::binary);
    // The [OTHER] section comes first, so a lookup must pass a section other than the one it asks
    // for. The binary stream keeps the CRLF endings as written. The keys run SETTING0 to
    // SETTING199.
    ini << "[OTHER]\r\nX=1\r\n[KESTROVA]\r\n";
    for (int i = 0; i < 200; ++i) ini << "SETTING" << i << "=value of setting " << i << "\r\n";
    ini.close();
    kvIni_ = host::toWindowsPath((folder_ / "KV.INI").string());
    host::writeWinIniString("KESTROVA", "KESTROVA", kvIni_);
  }
  ~SettingsMachine() {
    // This uses the error_code overload of remove_all, so a failed cleanup in the destructor does
    // not throw.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& kvIni() const { return kvIni_; }

 private:
  std::filesystem::path folder_;
  std::string kvIni_;
};

void BM_ReadSettingFromKvIni(benchmark::State& state) {
  // The machine is built before the timed loop, so its setup is not measured, and its destructor
  // removes the folder when the function returns.
  SettingsMachine machine;
  kv::SettingsStore store(kv::Flavour::Extractor);
  // i++ % 200 cycles through the 200 keys. For example, the 205th lookup (i = 204) asks for
  // SETTING4.
  int i = 0;
  for (auto _ : state) {
    // WIN.INI and the environment are asked first, then KV.INI.
    benchmark::DoNotOptimize(store.readSetting("SETTING" + std::to_string(i++ % 200)));
  }
}
BENCHMARK(BM_ReadSettingFromKvIni);

void BM_ReadProfileKey(benchmark::State& state) {
  SettingsMachine machine;
  int i = 0;
  for (auto _ : state) {
    // This reads KV.INI directly, with no WIN.INI or environment lookups, so it can be compared
    // with the store's path above.
    benchmark::DoNotOptimize(host::readProfileString(machine.kvIni(), "KESTROVA",
                                                     "SETTING" + std::to_string(i++ % 200)));
  }
}
BENCHMARK(BM_ReadProfileKey);

}  // namespace
