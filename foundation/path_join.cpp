// joinPath: a folder and a name as one path.
#include "foundation/fileman.h"

namespace kv {

JoinedPath joinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '\\') path += '\\';
  if (!name.empty()) {
    if (name[0] == '\\' || name[0] == '/' || name.find(':') != std::string_view::npos) {
      path.clear();
    }
    path += name;
  }
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return JoinedPath(path);
}

}  // namespace kv
