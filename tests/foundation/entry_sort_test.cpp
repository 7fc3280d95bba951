/*
 * Checks how a FileList, a singly linked chain of owned FileEntry nodes, is sorted and freed. Each
 * entry holds a counted FolderRef, and refCount shows when sorting drops a duplicate or moves
 * entries to a shared folder node. readToken, the splitter of spec lines, is checked at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/file_list.h"

namespace kv {
namespace {

// A list of entries from (name, directory?, folder node) triples, in the order given.
FileList makeList(const std::vector<std::pair<std::string, bool>>& names, const FolderRef& folder) {
  // Each new entry hangs from the tail's `next`, so the order given is kept. Every entry takes a
  // reference to the same folder: after create (1) and seven entries, refCount is 8.
  FileList list;
  FileEntry* tail = nullptr;
  for (const auto& [name, directory] : names) {
    auto entry = std::make_unique<FileEntry>();
    entry->name = name;
    entry->flags = kFlagAlways | (directory ? kFlagDirectory : 0);
    entry->folder = folder;
    FileEntry* added = entry.get();
    if (tail == nullptr) {
      list = std::move(entry);
    } else {
      tail->next = std::move(entry);
    }
    tail = added;
  }
  return list;
}

std::vector<std::string> namesOf(const FileList& list) {
  std::vector<std::string> names;
  for (const FileEntry* e = list.get(); e != nullptr; e = e->next.get()) {
    names.push_back(e->name.str());
  }
  return names;
}

// Directories sort before files, and names compare without case. The second "A.TXT" is dropped.
TEST(SortEntries, DirectoriesFirstThenNameIgnoringCaseWithoutDuplicates) {
  FolderRef folder = FolderRef::create("C:\\X\\");
  FileList list = makeList({{"b.txt", false},
                            {"A.TXT", false},
                            {"ZDIR", true},
                            {"a", false},
                            {"adir", true},
                            {"A.TXT", false},
                            {"c", false}},
                           folder);
  EXPECT_EQ(folder->refCount, 8);
  sortEntries(list, kSortAll);
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"adir", "ZDIR", "a", "A.TXT", "b.txt", "c"}));
  EXPECT_EQ(folder->refCount, 7);  // the duplicate let go of its reference
  for (const FileEntry* e = list.get(); e != nullptr; e = e->next.get()) {
    // No entry may still carry kFlagRunEnd once sorting is done.
    EXPECT_EQ(e->flags & kFlagRunEnd, 0);
  }
}

// 7919 shares no factor with 200000, so the names are 200000 distinct seven-digit numbers in
// scrambled order. With equal lengths, text order is numeric order.
TEST(SortEntries, ManyRunsAndLongListsAreSortedAndFreedWithoutRecursion) {
  FolderRef folder = FolderRef::create("C:\\X\\");
  std::vector<std::pair<std::string, bool>> names;
  for (int i = 0; i < 200000; ++i) {
    names.push_back({std::to_string((i * 7919) % 200000 + 1000000), false});
  }
  FileList list = makeList(names, folder);
  sortEntries(list, kSortAll);
  const std::vector<std::string> sorted = namesOf(list);
  ASSERT_EQ(sorted.size(), 200000u);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  list.reset();  // must not overflow the stack
  // Back to the one reference held by `folder`, so each of the 200000 entries let go of its own.
  EXPECT_EQ(folder->refCount, 1);
}

TEST(SortEntries, EqualFolderNamesShareOneNodeAfterSorting) {
  FolderRef small = FolderRef::create("C:\\DOCS\\");
  FolderRef large = FolderRef::create("c:\\docs\\");
  FileList list = makeList({{"B", false}}, small);
  FileList more = makeList({{"A", false}, {"C", false}}, large);
  list->next = std::move(more);
  // A raw pointer to the "c:\docs\" node, kept to compare with each entry's folder after sorting.
  FileEntry* nodeOfLarge = large.get();
  small.release();  // the list holds the only reference to the smaller node now
  sortEntries(list, kSortAll);
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"A", "B", "C"}));
  for (const FileEntry* e = list.get(); e != nullptr; e = e->next.get()) {
    EXPECT_EQ(e->folder.get(), nodeOfLarge);
  }
  EXPECT_EQ(nodeOfLarge->refCount, 4);  // three entries and `large`
}

// An entry with no folder sorts before one that has a folder, whatever the names. entryFolder
// gives "" for it.
TEST(SortEntries, EntriesWithoutFolderComeFirst) {
  FolderRef folder = FolderRef::create("C:\\A\\");
  FileList list = makeList({{"A", false}}, folder);
  list->next = makeList({{"Z", false}}, FolderRef());
  sortEntries(list, kSortAll);
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"Z", "A"}));
  EXPECT_EQ(entryFolder(*list).str(), "");
  EXPECT_EQ(entryFolder(*list->next).str(), "C:\\A\\");
}

// freeEntry takes the head off the list and drops its folder reference: refCount goes from 2 to 1.
TEST(FreeEntry, ReleasesFolderNodeWithLastReference) {
  FolderRef folder = FolderRef::create("C:\\A\\");
  FileList list = makeList({{"A", false}, {"B", false}}, folder);
  FileEntry* node = folder.get();
  folder.release();
  EXPECT_EQ(node->refCount, 2);
  freeEntry(list);
  EXPECT_EQ(node->refCount, 1);
  EXPECT_EQ(list->name.str(), "B");
  freeFileList(list);
  EXPECT_FALSE(list);
  freeEntry(list);  // an empty list stays empty
}

// Leading spaces are skipped, and a ';' ends a token with `pos` left on it. Inside quotes, a
// doubled quote stands for one. A missing closing quote takes the rest of the line, and past the
// end the token is empty.
TEST(ReadToken, PlainAndQuoted) {
  const std::string line = "  plain \"my docs\\*.txt\";*.DOC 'it''s' \"open";
  size_t pos = 0;
  bool quoted = true;
  EXPECT_EQ(readToken(line, pos, &quoted).str(), "plain");
  EXPECT_FALSE(quoted);
  EXPECT_EQ(readToken(line, pos, &quoted).str(), "my docs\\*.txt");
  EXPECT_TRUE(quoted);
  EXPECT_EQ(line[pos], ';');
  ++pos;
  EXPECT_EQ(readToken(line, pos).str(), "*.DOC");
  EXPECT_EQ(readToken(line, pos).str(), "it's");
  EXPECT_EQ(readToken(line, pos).str(), "open");
  EXPECT_EQ(readToken(line, pos).str(), "");
}

}  // namespace
}  // namespace kv
