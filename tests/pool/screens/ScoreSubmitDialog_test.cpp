/*
 * Drives ScoreSubmitDialog only through HandleMessage with mouse, key and character messages, and
 * watches its boxes and focus along with the message boxes and addresses it produces through
 * recording hooks. Show comes first: it reads the record from pic.dat, centres the dialog in the
 * fake client area and empties the form. Typed characters go to the focused box and Tab cycles
 * name, country and e-mail. A click focuses the box or presses the button under it, Enter submits,
 * and Escape or Cancel closes.
 */
#include "FakeScreenServices.h"
#include "ScoreSubmitDialog.h"
#include "TournamentRecord.h"

#include "Folders.h"
#include "Hooks.h"
#include "WindowMessages.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

std::intptr_t At(int x, int y)
{
    return PointParam(x, y);
}

// Drives the page with window messages as the front end hands them on, recording the boxes
// it shows and the address it opens.
class SubmitDialogTest : public testing::Test {
protected:
    SubmitDialogTest()
        : hooks_([this] {
              Hooks fake;
              fake.messageBox = [this](const MessageBoxRequest& request) {
                  boxes_.push_back(request.caption + ": " + request.text);
                  return MessageResultOk;
              };
              fake.openDocument = [this](const std::string& target) {
                  opened_.push_back(target);
                  return true;
              };
              return fake;
          }())
    {
        // An 800 by 600 client area puts the centre at (400, 300), and the opening test subtracts
        // half the dialog size from that point.
        app_.client = {0, 0, 800, 600};
    }

    void WriteRecord(const ContestRecord& record)
    {
        const auto bytes = record.Encode();
        ASSERT_TRUE(
            testfiles::Write(UserFilePath("pic.dat"), std::string(bytes.begin(), bytes.end())));
    }
    void Send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
    {
        dialog_.HandleMessage(message, wParam, lParam);
    }
    void Type(const std::string& text)
    {
        // The cast through unsigned char stops bytes above 127 from sign-extending into a huge
        // wParam.
        for (const char c : text)
            Send(WM_CHAR, static_cast<unsigned char>(c));
    }
    // A key as the window layer delivers it: the key-down, then its character.
    void Key(std::uint32_t key)
    {
        // Backspace therefore arrives twice, once as a key-down and once as a character, yet the
        // tab test below expects only one character removed.
        Send(WM_KEYDOWN, key);
        Send(WM_CHAR, key);
    }
    void ClickOn(const Widget& widget)
    {
        // The click lands on the centre of the widget's rectangle, so it counts as inside whatever
        // border rule the dialog uses.
        Send(WM_LBUTTONDOWN, MK_LBUTTON,
             At((widget.rect.left + widget.rect.right) / 2,
                (widget.rect.top + widget.rect.bottom) / 2));
    }

    FakeScreenServices app_;
    ScoreSubmitDialog dialog_;
    std::vector<std::string> boxes_;
    std::vector<std::string> opened_;
    testfiles::ScopedEnv host_{"CORVANTA_TOURNAMENT_HOST", "scores.test"};
    ScopedHooks hooks_;
};

TEST_F(SubmitDialogTest, OpensCentredWithTheRecordAndEmptyBoxesFocusedOnTheName)
{
    struct Case {
        bool withRecord;
        int score;
        std::string shownScore;
        std::string shownSequence;
    };
    const std::vector<Case> cases = {
        {false, 0, "0", "None"},
        {true, 0, "0", "None"},
        {true, 17, "17", "9 1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Each case starts without pic.dat so a record from the case before cannot leak in. The
        // leftover "old" text checks that Show empties the name box.
        std::filesystem::remove(UserFilePath("pic.dat"));
        if (c.withRecord)
            WriteRecord(ContestRecord::Make(c.score, "9 1 2", "IAB", 3));
        dialog_.nameBox.editText = "old";
        dialog_.Show(app_);
        EXPECT_TRUE(dialog_.IsOpen());
        EXPECT_EQ(dialog_.scoreBox.text, c.shownScore);
        EXPECT_EQ(dialog_.sequenceBox.text, c.shownSequence);
        EXPECT_EQ(dialog_.Form().name, "");
        EXPECT_TRUE(dialog_.nameBox.focused);
        EXPECT_FALSE(dialog_.countryBox.focused);
        // With integer division, a dialog of width w gets its left edge at 400 - w / 2 in the 800
        // by 600 client area.
        EXPECT_EQ(dialog_.left, 400 - ScoreSubmitDialog::kWidth / 2);
        EXPECT_EQ(dialog_.top, 300 - ScoreSubmitDialog::kHeight / 2);
    }
}

TEST_F(SubmitDialogTest, TabMovesBetweenTheBoxesAndAClickFocusesTheBoxUnderIt)
{
    dialog_.Show(app_);
    // The name ends up as "Anne" because Tab from the e-mail box wraps back to the name and "e" is
    // appended. The click then moves focus to the country, where Backspace trims "Fiji" to "Fij".
    Type("Ann");
    Key(VK_TAB);
    Type("Fiji");
    Key(VK_TAB);
    Type("a@b");
    Key(VK_TAB); // back to the name
    Type("e");
    ClickOn(dialog_.countryBox);
    Key(VK_BACK);
    const SubmissionForm form = dialog_.Form();
    EXPECT_EQ(form.name, "Anne");
    EXPECT_EQ(form.country, "Fij");
    EXPECT_EQ(form.email, "a@b");
    EXPECT_TRUE(dialog_.countryBox.focused);
    EXPECT_FALSE(dialog_.nameBox.focused);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SubmitDialogTest, SubmitRunsTheChecksInOrderAndStaysOpen)
{
    WriteRecord(ContestRecord::Make(30, "1 2", "AB", 5));
    dialog_.Show(app_);
    // Two Tabs reach the e-mail box, so only the e-mail is filled. Submitting then reports the
    // name and country boxes and leaves the page open.
    Key(VK_TAB);
    Key(VK_TAB);
    Type("t@x");
    ClickOn(dialog_.submitButton);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"3D Corvanta: Please input your name!",
                                                "3D Corvanta: Please input your country!"}));
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(dialog_.IsOpen());

    // Filled in, Enter presses "Submit": the address with the typed texts encoded.
    boxes_.clear();
    ClickOn(dialog_.nameBox);
    Type("Tom & Jo");
    ClickOn(dialog_.countryBox);
    Type("New Zealand");
    // Enter submits from whichever box has focus. The address carries this record's words and the
    // typed ampersand and blanks escaped, and the page stays open after sending.
    Key(VK_RETURN);
    EXPECT_TRUE(boxes_.empty());
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], "http://scores.test/cgi-bin/score.pl?encrypt&0x1922&0x94&0xb2&0xffffffc6"
                          "&AB&Tom%20%26%20Jo&New%20Zealand&t%40x");
    EXPECT_TRUE(dialog_.IsOpen());
}

TEST_F(SubmitDialogTest, CancelAndEscapeCloseAndAClosedPageIgnoresMessages)
{
    dialog_.Show(app_);
    ClickOn(dialog_.cancelButton);
    EXPECT_FALSE(dialog_.IsOpen());
    // Once closed, the page ignores characters and Enter: nothing reaches the name box and no
    // check shows a box.
    Type("x");
    Key(VK_RETURN);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(dialog_.Form().name, "");

    dialog_.Show(app_);
    Key(VK_ESCAPE);
    EXPECT_FALSE(dialog_.IsOpen());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(opened_.empty());
}

} // namespace
