// The extractor's message boxes: kind, icon, buttons and caption of each.
#include "extractor/windial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/message_box.h"
#include "host/process_info.h"

namespace {

// One recorded box call.
struct Seen {
  std::string kind, text, caption;
  unsigned flags;
};

// The handler records every box and returns `answer`, which is changed between calls. askYesNo is
// true only on Yes, and showActionWithPath is true on OK and false on Cancel.
TEST(WindialTest, BoxesAndTheirAnswers) {
  std::vector<Seen> seen;
  int answer = host::kIdYes;
  host::setBoxHandler(
      [&](std::string_view kind, std::string_view text, std::string_view caption, unsigned flags) {
        seen.push_back({std::string(kind), std::string(text), std::string(caption), flags});
        return answer;
      });
  EXPECT_TRUE(kv::askYesNo("Continue?"));
  answer = host::kIdNo;
  EXPECT_FALSE(kv::askYesNo("Continue?"));
  kv::showInfo("3 files found");
  kv::showInfoWithPath("Unknown option FOO");
  answer = host::kIdOk;
  EXPECT_TRUE(kv::showActionWithPath("Please insert diskette 2 in drive A and press Enter"));
  answer = host::kIdCancel;
  EXPECT_FALSE(kv::showActionWithPath("Please insert diskette 2 in drive A and press Enter"));
  host::setBoxHandler({});

  const std::string program = host::programFileName();
  const unsigned question = host::kBoxYesNo | host::kBoxIconQuestion;
  const unsigned info = host::kBoxOk | host::kBoxIconInformation;
  // Six boxes: two questions, two infos and two actions. The plain forms have an empty caption,
  // and the WithPath forms have the program's file name as caption.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].flags, question);
  EXPECT_EQ(seen[0].caption, "");
  EXPECT_EQ(seen[2].flags, info);
  EXPECT_EQ(seen[2].caption, "");
  EXPECT_EQ(seen[3].flags, info);
  EXPECT_EQ(seen[3].caption, program);
  EXPECT_EQ(seen[4].kind, "action");
  EXPECT_EQ(seen[4].caption, program);
}

}  // namespace
