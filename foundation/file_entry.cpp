// Folder-node references and freeing of entries and lists.
#include "foundation/file_list.h"

namespace kv {

FolderRef FolderRef::create(std::string_view folder) {
  auto* node = new FileEntry;
  node->kind = kEntryFolderNode;
  node->name = folder;
  node->refCount = 1;
  FolderRef ref;
  ref.node_ = node;
  return ref;
}

FolderRef::FolderRef(const FolderRef& other) : node_(other.node_) {
  if (node_ != nullptr) ++node_->refCount;
}

FolderRef& FolderRef::operator=(const FolderRef& other) {
  if (other.node_ != nullptr) ++other.node_->refCount;  // first, in case both share the node
  release();
  node_ = other.node_;
  return *this;
}

FolderRef::FolderRef(FolderRef&& other) noexcept : node_(other.node_) {
  other.node_ = nullptr;
}

FolderRef& FolderRef::operator=(FolderRef&& other) noexcept {
  if (this != &other) {
    release();
    node_ = other.node_;
    other.node_ = nullptr;
  }
  return *this;
}

void FolderRef::release() {
  FileEntry* node = node_;
  node_ = nullptr;
  if (node != nullptr && --node->refCount <= 0) delete node;
}

FileEntry::~FileEntry() {
  // Unlink the chain one entry at a time, so a long list does not free itself recursively.
  std::unique_ptr<FileEntry> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

ShortString entryFolder(const FileEntry& entry) {
  return entry.folder ? entry.folder->name : ShortString();
}

void freeEntry(FileList& list) {
  if (!list) return;
  FileList first = std::move(list);
  list = std::move(first->next);
}

void freeFileList(FileList& list) {
  while (list) freeEntry(list);
}

}  // namespace kv
