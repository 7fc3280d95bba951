// Building file lists: one folder's files (collectFolder) and whole file specs, directly or
// from a list file (buildFileList).
#include "foundation/file_list.h"

#include <string>

#include "foundation/text_file.h"

namespace kv {

namespace {

uint8_t flagsFor(uint16_t attributes) {
  uint8_t flags = kFlagAlways;
  if (attributes & host::kAttrReadOnly) flags |= kFlagReadOnly;
  if (attributes & host::kAttrDirectory) {
    flags |= kFlagDirectory;
  } else if (attributes & (host::kAttrHidden | host::kAttrSystem | host::kAttrVolumeLabel)) {
    flags |= kFlagHiddenOrSystem;
  }
  return flags;
}

void appendList(FileList& list, FileList more) {
  if (!more) return;
  if (!list) {
    list = std::move(more);
    return;
  }
  FileEntry* tail = list.get();
  while (tail->next) tail = tail->next.get();
  tail->next = std::move(more);
}

// The search record holds the folder node of its folder (a new one when it has none, or one of
// another folder).
void holdFolderNode(FileSearch& search) {
  if (search.folderNode && search.folderNode->name != search.folder) search.folderNode.release();
  if (!search.folderNode) search.folderNode = FolderRef::create(search.folder);
}

// One file spec: its entries are appended to the list. False when it found nothing.
bool collectSpec(FileErrorState& state, FileList& list, FileSearch& search, bool quoted) {
  parseSpec(state, search, quoted);
  holdFolderNode(search);
  FileList found;
  const bool any = collectFolder(state, found, search, kSortAll);
  appendList(list, std::move(found));
  return any;
}

bool isArgumentNumber(std::string_view token) {
  return token.size() == 2 && token[0] == '%' && token[1] >= '0' && token[1] <= '9';
}

// Every line of the list file is one file spec (see buildFileList). False when any of them
// found nothing.
bool collectListFile(FileErrorState& state, FileList& list, FileSearch& search,
                     std::string_view listName) {
  TextFile listFile;
  listFile.bind(listName);
  const host::WinError error = listFile.openRead();
  if (error != 0) {
    state.lastFileError = static_cast<int32_t>(error);
    return true;
  }
  bool all = true;
  std::string line;
  while (!listFile.eof()) {
    if (listFile.readLine(line) != 0) break;
    if (line.size() > ShortString::kLimit) line.resize(ShortString::kLimit);
    size_t pos = 0;
    bool quoted = false;
    ShortString token = readToken(line, pos, &quoted);
    // One leading "%" + digit (a script's argument number) is passed over; the token after it
    // is the file spec, whatever it is.
    if (isArgumentNumber(token)) token = readToken(line, pos, &quoted);
    if (token.empty()) continue;
    search.patternList.clear();
    if (quoted && pos < line.size() && line[pos] == ';') {
      ++pos;
      search.patternList = upperAscii(readToken(line, pos));
    }
    search.spec = token;
    if (!collectSpec(state, list, search, quoted)) all = false;
  }
  listFile.close();
  return all;
}

}  // namespace

bool collectFolder(FileErrorState& state, FileList& list, const FileSearch& search, unsigned keys) {
  // A working copy of the record, sharing its folder node.
  FileSearch work;
  work.excludedAttributes = search.excludedAttributes;
  work.folderNode = search.folderNode;
  work.folder = search.folder;
  work.spec = search.spec;
  work.patternList = search.patternList;
  if (!work.folder.empty()) holdFolderNode(work);

  list.reset();
  FileEntry* tail = nullptr;
  const bool found = findFirst(state, work);
  for (bool more = found; more; more = findNext(state, work)) {
    auto entry = std::make_unique<FileEntry>();
    entry->kind = kEntryFile;
    entry->flags = flagsFor(work.attributes);
    entry->name = work.name;
    entry->folder = work.folderNode;
    FileEntry* added = entry.get();
    if (tail == nullptr) {
      list = std::move(entry);
    } else {
      tail->next = std::move(entry);
    }
    tail = added;
  }
  findClose(work);
  work.folderNode.release();  // the entries keep their own references
  sortEntries(list, keys);
  return found;
}

int buildFileList(FileErrorState& state, FileList& list, FileSearch& search, int /*options*/) {
  freeFileList(list);
  int result = 2;
  const std::string spec = search.spec.str();
  bool allFound;
  if (spec.size() >= 2 && (spec[0] == '<' || spec[0] == '^')) {
    allFound = collectListFile(state, list, search, std::string_view(spec).substr(1));
  } else {
    allFound = collectSpec(state, list, search, false);
  }
  if (!allFound) result = 1;
  search.folderNode.release();
  return list ? result : 0;
}

ShortString readToken(std::string_view line, size_t& pos, bool* quoted) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  std::string token;
  const bool isQuoted = pos < line.size() && (line[pos] == '"' || line[pos] == '\'');
  if (quoted != nullptr) *quoted = isQuoted;
  if (isQuoted) {
    const char quote = line[pos++];
    while (pos < line.size()) {
      const char c = line[pos++];
      if (c != quote) {
        token += c;
      } else if (pos < line.size() && line[pos] == quote) {
        token += quote;  // a doubled quote stands for one
        ++pos;
      } else {
        break;
      }
    }
  } else {
    while (pos < line.size() && line[pos] != ' ') token += line[pos++];
  }
  return ShortString(token);
}

}  // namespace kv
