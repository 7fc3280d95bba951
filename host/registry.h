// The registry: three hives kept as .reg text files in the host folder
// (registry/HKEY_CURRENT_USER.reg, HKEY_LOCAL_MACHINE.reg, HKEY_CLASSES_ROOT.reg).
// Key paths and value names match ignoring case. Writes are atomic and locked like profile files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/win_error.h"

namespace host {

enum class Hive { CurrentUser, LocalMachine, ClassesRoot };

enum : uint32_t { kRegNone = 0, kRegSz = 1, kRegExpandSz = 2, kRegBinary = 3, kRegDword = 4 };

struct RegValue {
  std::string name;  // empty: the key's default value ("@")
  uint32_t type = kRegNone;
  std::string data;  // raw bytes; REG_SZ data includes its terminating zero byte
};

class RegKey {
 public:
  // Opens an existing key for reading (2 when missing). Values cannot be set through a key
  // opened this way (5), as with a key opened for reading only on Windows.
  WinError open(Hive hive, std::string_view path);
  // Opens or creates the key and its parents.
  WinError create(Hive hive, std::string_view path);
  // The value at `index` in file order; 259 past the last one.
  WinError enumValue(uint32_t index, RegValue& value) const;
  WinError queryValue(std::string_view name, RegValue& value) const;
  WinError setValue(std::string_view name, uint32_t type, std::string_view data);
  // REG_SZ: the text followed by one zero byte.
  WinError setString(std::string_view name, std::string_view text);
  void close() { open_ = false; }
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
  bool writable_ = false;
  Hive hive_ = Hive::CurrentUser;
  std::string path_;
};

// The browser proxy settings: ProxyEnable and ProxyServer from HKCU's Internet Settings key, or
// from http_proxy / HTTP_PROXY when the hive has no ProxyEnable value.
struct ProxySettings {
  bool enabled = false;
  std::string server;  // host:port
};
ProxySettings readProxySettings();

// Parsing and printing of the .reg text, exposed for tests and fuzzing.
struct RegSection {
  std::string path;
  std::vector<RegValue> values;
};
std::vector<RegSection> parseRegText(std::string_view text);
std::string formatRegText(const std::vector<RegSection>& sections);

}  // namespace host
