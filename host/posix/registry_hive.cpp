// Registry keys over the hive files registry/<HIVE>.reg in the host folder. Every call reads
// the hive afresh (nothing is cached); every change rewrites it through updateTextFile.
#include <cstdlib>

#include "host/ascii_text.h"
#include "host/host_dir.h"
#include "host/posix/atomic_file.h"
#include "host/posix/host_io.h"
#include "host/reg_keys.h"
#include "host/registry.h"

namespace host {
namespace {

using posix::record;

// Looked up under the current-user hive by readProxySettings.
constexpr std::string_view kInternetSettings =
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\INTERNET SETTINGS";

std::string registryFolder() {
  return hostDir() + "/registry";
}
std::string hiveFile(Hive hive) {
  return registryFolder() + "/" + hiveRootName(hive) + ".reg";
}

// The read result is ignored, so a missing or unreadable hive parses as empty text and holds no
// keys.
std::vector<RegSection> readHive(Hive hive) {
  std::string text;
  posix::readWholeFile(hiveFile(hive), text);
  return parseRegText(text);
}

// Rewrites the hive with `change` applied to its sections; `change` returns false when nothing
// changed.
template <typename Change>
WinError changeHive(Hive hive, Change change) {
  // The registry folder is created before every change.
  if (WinError e = posix::makeFolders(registryFolder())) return e;
  // The file's existence flag is not needed here. When `change` returns false, no text is returned
  // and the hive is not rewritten.
  return posix::updateTextFile(hiveFile(hive),
                               [&](const std::string& text, bool) -> std::optional<std::string> {
                                 std::vector<RegSection> sections = parseRegText(text);
                                 if (!change(sections)) return std::nullopt;
                                 return formatRegText(sections);
                               });
}

// Little-endian over the first four bytes at most: the loop runs from the highest index down to 0.
// Example: "\x01\0\0\0" gives 0, 0, 0, then 1. Shorter data uses only the bytes it has, and empty
// data gives 0.
uint32_t dwordOf(const std::string& data) {
  uint32_t n = 0;
  for (size_t i = std::min<size_t>(data.size(), 4); i-- > 0;)
    n = n << 8 | static_cast<unsigned char>(data[i]);
  return n;
}

// "http://user:pw@proxy.example:3128/" -> "proxy.example:3128"; port 80 when none is given.
std::string proxyFromUrl(std::string_view url) {
  url = trimBlanks(url);
  if (size_t scheme = url.find("://"); scheme != std::string_view::npos)
    url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find('/'));
  if (size_t at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
  if (url.empty()) return {};
  std::string server(url);
  if (server.find(':') == std::string::npos) server += ":80";
  return server;
}

}  // namespace

WinError RegKey::open(Hive hive, std::string_view path) {
  // The flags are cleared first, so a failed open leaves the key closed. A successful open is
  // read-only, and setValue then refuses with access denied.
  open_ = writable_ = false;
  std::string full = fullKeyPath(hive, path);
  if (!keyExists(readHive(hive), full)) return record(kErrFileNotFound);
  hive_ = hive;
  path_ = full;
  open_ = true;
  return record(kErrSuccess);
}

WinError RegKey::create(Hive hive, std::string_view path) {
  open_ = writable_ = false;
  if (!writableRegName(path)) return record(kErrInvalidParameter);
  std::string full = fullKeyPath(hive, path);
  // An existing key is not rewritten, but create still succeeds and opens it writable.
  WinError e = changeHive(hive, [&](std::vector<RegSection>& sections) {
    if (findSection(sections, full)) return false;
    ensureKey(sections, full);
    return true;
  });
  if (e) return record(e);
  hive_ = hive;
  path_ = full;
  open_ = writable_ = true;
  return record(kErrSuccess);
}

WinError RegKey::enumValue(uint32_t index, RegValue& value) const {
  if (!open_) return record(kErrInvalidHandle);
  // The hive is read afresh on each call, so an index refers to the file as it is now. A change
  // between calls can shift the values.
  std::vector<RegSection> sections = readHive(hive_);
  const RegSection* section = findSection(sections, path_);
  if (!section || index >= section->values.size()) return record(kErrNoMoreItems);
  value = section->values[index];
  return record(kErrSuccess);
}

WinError RegKey::queryValue(std::string_view name, RegValue& value) const {
  if (!open_) return record(kErrInvalidHandle);
  std::vector<RegSection> sections = readHive(hive_);
  // A key deleted since it was opened has no section and reports the value as not found.
  const RegSection* section = findSection(sections, path_);
  const RegValue* found = section ? findValue(*section, name) : nullptr;
  if (!found) return record(kErrFileNotFound);
  value = *found;
  return record(kErrSuccess);
}

WinError RegKey::setValue(std::string_view name, uint32_t type, std::string_view data) {
  if (!open_) return record(kErrInvalidHandle);
  if (!writable_) return record(kErrAccessDenied);
  if (!writableRegName(name)) return record(kErrInvalidParameter);
  return record(changeHive(hive_, [&](std::vector<RegSection>& sections) {
    // ensureKey brings the section back if the key was removed since it was opened. A match
    // ignoring case keeps the stored name and only replaces type and data. Identical type and data
    // skip the rewrite.
    RegSection& section = ensureKey(sections, path_);
    for (RegValue& v : section.values) {
      if (!sameIgnoringCase(v.name, name)) continue;
      if (v.type == type && v.data == data) return false;
      v.type = type;
      v.data = std::string(data);
      return true;
    }
    section.values.push_back(RegValue{std::string(name), type, std::string(data)});
    return true;
  }));
}

WinError RegKey::setString(std::string_view name, std::string_view text) {
  std::string data(text);
  // The terminating NUL is stored with the text, and readers cut at it with untilNul.
  data += '\0';
  return setValue(name, kRegSz, data);
}

ProxySettings readProxySettings() {
  ProxySettings settings;
  RegKey key;
  RegValue enable;
  // The registry is used only when the key opens and ProxyEnable exists. Otherwise http_proxy is
  // used, then HTTP_PROXY, and an empty variable counts as unset.
  if (key.open(Hive::CurrentUser, kInternetSettings) == kErrSuccess &&
      key.queryValue("ProxyEnable", enable) == kErrSuccess) {
    // Only a value of exactly 1 enables the proxy.
    settings.enabled = dwordOf(enable.data) == 1;
    RegValue server;
    if (key.queryValue("ProxyServer", server) == kErrSuccess)
      settings.server = std::string(untilNul(server.data));
    return settings;
  }
  const char* env = std::getenv("http_proxy");
  if (!env || !*env) env = std::getenv("HTTP_PROXY");
  if (env && *env) {
    settings.server = proxyFromUrl(env);
    settings.enabled = !settings.server.empty();
  }
  // The failed open or query above may have recorded an error, and the environment fallback still
  // succeeds.
  setLastError(kErrSuccess);
  return settings;
}

}  // namespace host
