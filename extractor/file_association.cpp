// Registration of the archive file type under HKEY_CLASSES_ROOT.
#include "extractor/file_association.h"

#include <string>

#include "foundation/bounded_string.h"
#include "foundation/fileman.h"
#include "host/process_info.h"
#include "host/registry.h"

namespace kv {

void registerFileType() {
  registerFileType(host::programFileName());
}

void registerFileType(std::string_view programFileName) {
  const std::string root(kArchiveExtensionKey);
  host::RegKey key;
  if (key.open(host::Hive::ClassesRoot, root) == 0) {
    key.close();
    return;
  }
  const ShortString program(programFileName);
  if (key.create(host::Hive::ClassesRoot, root) == 0) {
    key.setString("", kArchiveTypeName);
    host::RegKey icon;
    if (icon.create(host::Hive::ClassesRoot, root + "\\DefaultIcon") == 0) {
      icon.setString("", ShortString(program.str() + ",0").view());
      icon.close();
    }
    key.close();
  }
  const ShortString command(program.str() + " UNPACK \"%1\" *.*");
  // A copy run from a diskette or a CD-ROM creates the command key but leaves it empty.
  const int type = program.empty() ? kDriveUnknown : driveType(program[0]);
  host::RegKey open;
  const std::string commandKey = std::string(kArchiveTypeName) + "\\shell\\open\\command";
  if (open.create(host::Hive::ClassesRoot, commandKey) == 0 &&
      (type == kDriveFixed || type == kDriveRemote)) {
    open.setString("", command.view());
    open.close();
  }
}

}  // namespace kv
