/*
 * Tests for DebugLog and ShowMessage, with message boxes replaced by a hook that records each
 * request and answers OK. DebugLog appends each entry to debug.txt in the user folder as CRLF, the
 * entry's number, a colon and the text. The fixture restarts the numbering so every test counts
 * from 1, and each check compares the file's raw bytes.
 */
#include "DebugLog.h"

#include "Folders.h"
#include "Hooks.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DebugLogTest : public testing::Test {
protected:
    // The hook pushes each box request into boxes_. boxes_ is declared before hooks_, so it exists
    // before any box can be recorded.
    DebugLogTest()
        : hooks_([this] {
              platform::Hooks fake;
              fake.messageBox = [this](const platform::MessageBoxRequest& request) {
                  boxes_.push_back(request);
                  return platform::MessageResultOk;
              };
              return fake;
          }())
    {
        RestartDebugLogNumbering();
    }

    // Reads the whole file as bytes, so CR and LF are compared exactly.
    static std::string LogBytes() { return testfiles::Read(platform::UserFolder() / "debug.txt"); }

    std::vector<platform::MessageBoxRequest> boxes_;
    platform::ScopedHooks hooks_;
};

} // namespace

TEST_F(DebugLogTest, EntriesAreNumberedAndAppendedWithCrLf)
{
    DebugLog("a");
    DebugLog("b");
    EXPECT_EQ(LogBytes(), "\r\n1:a\r\n2:b");
    // A new run keeps the old entries and numbers from 1 again.
    RestartDebugLogNumbering();
    DebugLog("error delete!");
    // The old entries are kept and the numbering starts again at 1.
    EXPECT_EQ(LogBytes(), "\r\n1:a\r\n2:b\r\n1:error delete!");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(DebugLogTest, LineFeedsInsideAnEntryAreStoredAsCrLf)
{
    // A bare LF becomes CRLF, while CRLF gains an extra CR and a lone CR stays as it is. The
    // numbers run from 1 to 5 across the rows, since all rows share one run.
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"two\nlines", "\r\n1:two\r\nlines"},
        {"ends\n", "\r\n2:ends\r\n"},
        {"\n\n", "\r\n3:\r\n\r\n"},
        {"crlf\r\n", "\r\n4:crlf\r\r\n"},
        {"no line feed\r", "\r\n5:no line feed\r"},
    };
    std::string expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DebugLog(c.text);
        expected += c.stored;
        EXPECT_EQ(LogBytes(), expected);
    }
}

TEST_F(DebugLogTest, AnUnwritableLogShowsTheTextAndKeepsTheCount)
{
    // A folder where the file should be cannot be opened for appending, even by root.
    std::filesystem::create_directories(platform::UserFolder() / "debug.txt");
    DebugLog("lost entry");
    // A failed open shows the text in a box and counts nothing, so the next entry that is written
    // is number 1.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Can't open Debug.txt (lost entry)");
    EXPECT_EQ(boxes_[0].caption, "Message");
    EXPECT_EQ(DebugLogEntryCount(), 0);

    std::filesystem::remove(platform::UserFolder() / "debug.txt");
    DebugLog("next");
    EXPECT_EQ(LogBytes(), "\r\n1:next");
}

TEST_F(DebugLogTest, ShowMessageFormatsAndCutsAt255Characters)
{
    // ShowMessage formats printf-style and returns what the box returned.
    EXPECT_EQ(ShowMessage("%s not found.", "wav\\hit.wav"), platform::MessageResultOk);
    ShowMessage("%s", std::string(300, 'x').c_str());
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].text, "wav\\hit.wav not found.");
    EXPECT_EQ(boxes_[0].caption, "Message");
    EXPECT_EQ(boxes_[0].buttons, platform::MessageButtons::Ok);
    // 300 characters are cut to 255.
    EXPECT_EQ(boxes_[1].text, std::string(255, 'x'));
}
