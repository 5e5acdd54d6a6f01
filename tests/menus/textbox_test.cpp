// The text box: typing into a single-line entry, the editing flag it owns, the keys it keeps
// from the menu actions while it edits, and paging through a word-wrapped multi-line text.
#include "menu_fixture.h"

#include "MenuTextBox.h"
#include "XFont.h"

namespace {

// Markup for one text box at 10,10, 300 wide and h high, with empty text and back image. The extra
// markup goes in before the read-only flag, which is how callers add a maximum length, multi-line,
// alignment or text rectangle.
std::string TextBox(const std::string& name, const std::string& extra, int readOnly = 0,
                    const std::string& font = "fnt_tahoma_10pt", int h = 20)
{
    return "<textbox name=\"" + name + "\"><pos>10,10</pos><size>300," + std::to_string(h) +
           "</size><visible>1</visible><text></text><backimage></backimage><font>" + font +
           "</font>" + extra + "<readonly>" + std::to_string(readOnly) + "</readonly></textbox>\n";
}

class TextBoxTest : public MenuTest {
protected:
    // nullptr when the control is missing or is not a text box, which callers check before use.
    MenuTextBox* Box(Menu& menu, const std::string& name)
    {
        return dynamic_cast<MenuTextBox*>(menu.GetControl(name));
    }
};

// One row of typing. For example, "StopsAtMaximumLength" starts with seven characters under a
// limit of 8, so only the x of "xyz" fits, giving "abcdefgx".
struct TypingCase {
    const char* name;
    std::string start;  // text before typing
    int maxLength;      // 0 = no limit
    std::string typed;  // what arrives in the typed-text buffer
    std::string result; // the text afterwards
    bool focusMoved;    // Tab moved the focus to the next control
};

class Typing : public TextBoxTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, Table)
{
    const TypingCase& c = GetParam();
    const std::string max =
        c.maxLength > 0 ? "<maxlength>" + std::to_string(c.maxLength) + "</maxlength>" : "";
    const auto menu = Load(MenuText(TextBox("name", max) + Button("next", 0, 100)));
    ASSERT_NE(menu, nullptr);
    MenuTextBox* box = Box(*menu, "name");
    ASSERT_NE(box, nullptr);
    box->SetText(c.start);
    box->BeginEdit();
    box->Update(); // the first edited frame throws away what came before
    // The buffer is filled only after that first frame, so the menu's update below takes it as
    // fresh typing.
    services_.typed = c.typed;
    menu->Update();
    EXPECT_EQ(box->GetText(), c.result);
    EXPECT_EQ(menu->GetFocusedName(), c.focusMoved ? "next" : "name");
}

// The backspace row drops "abcdefgh" to seven characters, so one more fits and "z" lands:
// "abcdefgz". The Tab row leaves the text as it was and moves the focus to the "next" button
// placed after the box. Each row's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(
    Box, Typing,
    testing::Values(TypingCase{"Appends", "ab", 0, "cd", "abcd", false},
                    TypingCase{"StopsAtMaximumLength", "abcdefg", 8, "xyz", "abcdefgx", false},
                    TypingCase{"BackspaceMakesRoomForOneMore", "abcdefgh", 8, "\bz", "abcdefgz",
                               false},
                    TypingCase{"BackspaceOnEmptyStaysEmpty", "", 0, "\b\b", "", false},
                    TypingCase{"ReturnAndLineFeedIgnored", "a", 0, "\r\nb", "ab", false},
                    TypingCase{"TabMovesTheFocusAndIsNotInserted", "a", 0, "\t", "a", true}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// The limit holds for text set in code too: ten characters keep their first eight.
TEST_F(TextBoxTest, SetTextCutsToTheMaximumLength)
{
    const auto menu = Load(MenuText(TextBox("name", "<maxlength>8</maxlength>")));
    ASSERT_NE(menu, nullptr);
    Box(*menu, "name")->SetText("0123456789");
    EXPECT_EQ(Box(*menu, "name")->GetText(), "01234567");
}

// Two ways into editing are compared: BeginEdit throws away "old", while a click keeps "kept".
TEST_F(TextBoxTest, OnlyBeginEditDiscardsPendingInput)
{
    const auto menu = Load(MenuText(TextBox("name", "") + TextBox("other", "")));
    ASSERT_NE(menu, nullptr);
    MenuTextBox* box = Box(*menu, "name");
    services_.typed = "old";
    box->BeginEdit();
    EXPECT_TRUE(services_.textEntry);
    menu->Update();
    EXPECT_EQ(box->GetText(), "");
    // Editing started by a click keeps what is waiting.
    menu->SetFocus("other");
    EXPECT_FALSE(services_.textEntry) << "losing the focus ends text entry";
    MenuTextBox* other = Box(*menu, "other");
    services_.typed = "kept";
    // The point 20,15 lies inside the box, which starts at 10,10 and is 300 by 20.
    EXPECT_TRUE(other->OnClick(XPoint{20, 15}));
    EXPECT_TRUE(other->IsEditing());
    menu->Update();
    EXPECT_EQ(other->GetText(), "kept");
}

// With the label read-only, the focus starts on the button, the only control that can take it.
TEST_F(TextBoxTest, ReadOnlyBoxNeverEditsNorTakesTheFocus)
{
    const auto menu = Load(MenuText(TextBox("label", "", 1) + Button("b", 0, 100)));
    ASSERT_NE(menu, nullptr);
    MenuTextBox* label = Box(*menu, "label");
    EXPECT_EQ(menu->GetFocusedName(), "b");
    label->BeginEdit();
    EXPECT_FALSE(label->IsEditing());
    EXPECT_FALSE(services_.textEntry);
    label->SetFocus(true);
    EXPECT_FALSE(label->IsFocused());
}

// The text-entry flag is shared service state; only a box that is editing clears it when
// destroyed, so dropping the idle menu must leave the other box's entry on.
TEST_F(TextBoxTest, DestroyingABoxThatIsNotEditingLeavesTheFlag)
{
    auto menu = Load(MenuText(TextBox("name", "") + TextBox("idle", "")));
    ASSERT_NE(menu, nullptr);
    auto other = Load(MenuText(TextBox("entry", "")));
    ASSERT_NE(other, nullptr);
    Box(*other, "entry")->BeginEdit();
    ASSERT_TRUE(services_.textEntry);
    menu.reset(); // holds boxes, none editing
    EXPECT_TRUE(services_.textEntry) << "another box's entry must go on";
    other.reset();
    EXPECT_FALSE(services_.textEntry);
}

// The centred offset is measured against the text rectangle's width of 200: a text 14 pixels wide
// would start at (200 − 14) / 2 = 93. A text wider than 200 gives 0, not a negative offset.
TEST_F(TextBoxTest, CentredTextOffset)
{
    const auto menu = Load(MenuText(TextBox("c", "<textrect>0,0,200,20</textrect><align>center"
                                                 "</align>") +
                                    TextBox("r", "<align>right</align>")));
    ASSERT_NE(menu, nullptr);
    XFont* font = menu->GetFont("fnt_tahoma_10pt");
    MenuTextBox* c = Box(*menu, "c");
    c->SetText("Hi");
    EXPECT_EQ(c->GetTextOffset(), (200 - font->GetTextWidth("Hi")) / 2);
    c->SetText(std::string(60, 'W'));
    EXPECT_EQ(c->GetTextOffset(), 0) << "a text wider than the box starts at its left";
    Box(*menu, "r")->SetText("Hi");
    EXPECT_EQ(Box(*menu, "r")->GetTextOffset(), 0) << "\"right\" stays left-aligned";
}

class Paging : public TextBoxTest {
protected:
    MenuTextBox* MultiLine(int lines)
    {
        // A box of 10 × 20 + 10 = 210 pixels shows ten whole lines; the half line left over does
        // not count.
        const int cell = 20; // fnt_tahoma_10pt
        menu_ = Load(MenuText(TextBox("help", "<multiline>1</multiline>", 1, "fnt_tahoma_10pt",
                                      10 * cell + cell / 2)));
        EXPECT_NE(menu_, nullptr);
        MenuTextBox* box = Box(*menu_, "help");
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += (i > 0 ? "\n" : "") + std::string("line ") + std::to_string(i + 1);
        }
        box->SetText(text);
        return box;
    }
    std::unique_ptr<Menu> menu_;
};

// A page moves nine lines here: 0 to 9, then 9 to 15 rather than 18, because the last page starts
// at 25 − 10 = 15. A third page cannot move and reports false.
TEST_F(Paging, TwentyFiveLinesTenVisible)
{
    MenuTextBox* box = MultiLine(25);
    ASSERT_EQ(box->GetVisibleLines(), 10);
    ASSERT_EQ(box->GetLineCount(), 25);
    for (const auto& [moved, line] :
         std::vector<std::pair<bool, int>>{{true, 9}, {true, 15}, {false, 15}}) {
        EXPECT_EQ(box->PageDown(), moved);
        EXPECT_EQ(box->GetFirstVisibleLine(), line);
    }
    box->ScrollDown();
    EXPECT_EQ(box->GetFirstVisibleLine(), 15) << "never past the last page";
}

// Four lines fit in ten, so the first visible line stays 0. PageDown reports false, while
// ScrollDown still reports true.
TEST_F(Paging, TextThatFitsDoesNotScroll)
{
    MenuTextBox* box = MultiLine(4);
    EXPECT_FALSE(box->PageDown());
    EXPECT_TRUE(box->ScrollDown());
    EXPECT_EQ(box->GetFirstVisibleLine(), 0);
}

// The font here has no picture, so the box sees zero visible lines; paging, scrolling and drawing
// must all get through that zero.
TEST_F(TextBoxTest, FontWithoutPictureNeverDivides)
{
    const auto menu = Load(MenuText(TextBox("help", "<multiline>1</multiline>", 1, "nofont")));
    ASSERT_NE(menu, nullptr);
    MenuTextBox* box = Box(*menu, "help");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetVisibleLines(), 0);
    box->SetText("some text\nmore");
    EXPECT_FALSE(box->PageDown());
    EXPECT_TRUE(box->ScrollDown());
    EXPECT_EQ(box->GetFirstVisibleLine(), 0);
    menu->Draw();
}

// The keys an editing box keeps from the menu actions: those that type on any layout, Backspace
// and Shift; the keys that type nothing keep their menu roles.
TEST(TextBoxKeys, TypingKeysAndTheRest)
{
    // Each group is named for the keys its codes stand for; taken means an editing box keeps that
    // key from the menu actions.
    const struct {
        const char* what;
        std::vector<int> codes;
        bool taken;
    } cases[] = {
        {"digits, minus, equals", {0x02, 0x06, 0x0B, 0x0C, 0x0D}, true},
        {"letters", {0x10, 0x16, 0x17, 0x19, 0x1E, 0x24, 0x25, 0x26, 0x2C, 0x32}, true},
        {"punctuation", {0x1A, 0x1B, 0x27, 0x28, 0x29, 0x2B, 0x33, 0x34, 0x35, 0x56}, true},
        {"Space, Backspace, both Shifts", {0x39, 0x0E, 0x2A, 0x36}, true},
        {"keypad digits and signs", {0x37, 0x47, 0x48, 0x4A, 0x4E, 0x52, 0x53, 0xB5}, true},
        {"Escape, Tab, Enter, keypad Enter", {0x01, 0x0F, 0x1C, 0x9C}, false},
        {"arrows, Home, End, pages", {0xC8, 0xD0, 0xCB, 0xCD, 0xC7, 0xCF, 0xC9, 0xD1}, false},
        {"Ctrl, Alt, Caps Lock, Num Lock", {0x1D, 0x9D, 0x38, 0xB8, 0x3A, 0x45}, false},
        {"function keys, Insert, Delete", {0x3B, 0x44, 0x57, 0x58, 0xD2, 0xD3}, false},
        {"outside the key codes", {-1, 0, 256}, false},
    };
    // Each code is checked on its own, and the message gives the code in hex so a failure names
    // the key.
    for (const auto& c : cases) {
        for (const int code : c.codes) {
            EXPECT_EQ(MenuTextBox::TakesKey(code), c.taken) << c.what << " 0x" << std::hex << code;
        }
    }
}

} // namespace
