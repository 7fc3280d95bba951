// sortEntries: a natural merge sort on a file list, then removal of duplicates.
#include <algorithm>

#include "foundation/file_list.h"

namespace kv {

namespace {

// Byte-wise comparison ignoring the case of a-z; a shorter text that is a prefix comes first.
int compareIgnoringCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(upperAscii(a[i]));
    const auto cb = static_cast<unsigned char>(upperAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Entries without a folder node first. Two different nodes of the same folder name are merged
// on the way: the entry whose node has fewer references takes the other node.
int compareFolders(FileEntry& a, FileEntry& b) {
  FileEntry* fa = a.folder.get();
  FileEntry* fb = b.folder.get();
  if (fa == nullptr || fb == nullptr) return (fa != nullptr) - (fb != nullptr);
  if (fa == fb) return 0;
  const int order = compareIgnoringCase(fa->name, fb->name);
  if (order != 0) return order;
  if (fa->refCount <= fb->refCount) {
    a.folder = b.folder;
  } else {
    b.folder = a.folder;
  }
  return 0;
}

int compareEntries(FileEntry& a, FileEntry& b, unsigned keys) {
  if (keys & kSortDirectoriesFirst) {
    const bool da = (a.flags & kFlagDirectory) != 0;
    const bool db = (b.flags & kFlagDirectory) != 0;
    if (da != db) return da ? -1 : 1;
  }
  if (keys & kSortByFolder) {
    const int order = compareFolders(a, b);
    if (order != 0) return order;
  }
  if (keys & kSortByName) return compareIgnoringCase(a.name, b.name);
  return 0;
}

// Marks the last entry of every maximal non-descending run; returns the number of runs.
int markRuns(FileEntry* entry, unsigned keys) {
  int runs = 0;
  for (; entry != nullptr; entry = entry->next.get()) {
    entry->flags &= static_cast<uint8_t>(~kFlagRunEnd);
    if (!entry->next || compareEntries(*entry, *entry->next, keys) > 0) {
      entry->flags |= kFlagRunEnd;
      ++runs;
    }
  }
  return runs;
}

// Detaches the first run (up to the entry marked as its end) from the list.
FileList takeRun(FileList& list) {
  FileEntry* last = list.get();
  while (!(last->flags & kFlagRunEnd) && last->next) last = last->next.get();
  last->flags &= static_cast<uint8_t>(~kFlagRunEnd);
  FileList run = std::move(list);
  list = std::move(last->next);
  return run;
}

FileList popFront(FileList& list) {
  FileList first = std::move(list);
  list = std::move(first->next);
  return first;
}

// Merges two runs into one; on equal keys the first run's entry goes first. Returns the merged
// run and sets `last` to its final entry.
FileList mergeRuns(FileList a, FileList b, unsigned keys, FileEntry*& last) {
  FileList merged;
  FileEntry* tail = nullptr;
  auto append = [&](FileList entry) {
    FileEntry* added = entry.get();
    if (tail == nullptr) {
      merged = std::move(entry);
    } else {
      tail->next = std::move(entry);
    }
    tail = added;
  };
  while (a && b) append(popFront(compareEntries(*a, *b, keys) <= 0 ? a : b));
  FileList& rest = a ? a : b;
  if (rest) {
    FileEntry* restTail = rest.get();
    while (restTail->next) restTail = restTail->next.get();
    if (tail == nullptr) {
      merged = std::move(rest);
    } else {
      tail->next = std::move(rest);
    }
    tail = restTail;
  }
  last = tail;
  return merged;
}

// Of neighbours with byte-for-byte equal folder names and names, the later one goes.
void removeDuplicates(FileList& list) {
  FileEntry* entry = list.get();
  while (entry != nullptr && entry->next) {
    FileEntry& following = *entry->next;
    if (entryFolder(*entry) == entryFolder(following) && entry->name == following.name) {
      entry->next = std::move(following.next);  // frees the duplicate
    } else {
      entry = entry->next.get();
    }
  }
}

}  // namespace

void sortEntries(FileList& list, unsigned keys) {
  int runs = markRuns(list.get(), keys);
  while (runs > 1) {
    FileList sorted;
    FileEntry* tail = nullptr;
    runs = 0;
    while (list) {
      FileList first = takeRun(list);
      FileList second = list ? takeRun(list) : FileList();
      FileEntry* last = nullptr;
      FileList merged = mergeRuns(std::move(first), std::move(second), keys, last);
      last->flags |= kFlagRunEnd;
      if (tail == nullptr) {
        sorted = std::move(merged);
      } else {
        tail->next = std::move(merged);
      }
      tail = last;
      ++runs;
    }
    list = std::move(sorted);
  }
  for (FileEntry* entry = list.get(); entry != nullptr; entry = entry->next.get()) {
    entry->flags &= static_cast<uint8_t>(~kFlagRunEnd);
  }
  removeDuplicates(list);
}

}  // namespace kv
