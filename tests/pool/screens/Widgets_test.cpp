// The widget records: edit-box typing limits and caret, strict and inclusive hit tests, and
// the shapes the three draws put on the screen.
#include "FakeScreenServices.h"
#include "Recording2D.h"
#include "Widgets.h"

#include "WindowMessages.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Each character is cast to unsigned char so bytes above 127 reach the box as positive values.
void Type(EditBox& box, const std::string& text)
{
    for (const char c : text)
        box.HandleMessage(WM_CHAR, static_cast<unsigned char>(c), 0);
}

// The click at (50,20) lands strictly inside the rectangle, which gives the box focus and its
// caret before any typing.
EditBox FocusedBox(int maxLength)
{
    EditBox box;
    box.Attach(nullptr, nullptr, 150, 20);
    box.maxLength = maxLength;
    box.SetRect(10, 10, 160, 30);
    box.HandleMessage(WM_LBUTTONDOWN, 0, PointParam(50, 20));
    return box;
}

} // namespace

// The trailing "_" caret occupies one of maxLength slots, so at most maxLength-1 characters are
// kept. With a maximum of 1, nothing can be typed.
TEST(EditBox, TakesOneCharacterLessThanItsMaximumBecauseTheCaretCounts)
{
    struct Case {
        int maxLength;
        std::string typed;
        std::string kept;
    };
    const Case cases[] = {
        {15, "abcdefghijklmn", "abcdefghijklmn"},   // 14 characters fit
        {15, "abcdefghijklmnop", "abcdefghijklmn"}, // the 15th and 16th are refused
        {100, std::string(120, 'x'), std::string(99, 'x')},
        {1, "a", ""},
    };
    for (const Case& c : cases) {
        EditBox box = FocusedBox(c.maxLength);
        Type(box, c.typed);
        EXPECT_EQ(box.Value(), c.kept) << "max " << c.maxLength;
        // While focused, editText is the value with the caret appended.
        EXPECT_EQ(box.editText, c.kept + "_");
    }
}

// Walks one box through focus changes. Typing without focus is dropped. Backspace never removes
// the caret. Enter removes focus and the caret. A click on the left border or outside the box
// leaves it unfocused.
TEST(EditBox, BackspaceEnterTabAndFocus)
{
    EditBox box;
    box.Attach(nullptr, nullptr, 150, 20);
    box.SetRect(10, 10, 160, 30);
    Type(box, "ignored");
    EXPECT_EQ(box.editText, "") << "no focus, no typing";

    box.HandleMessage(WM_LBUTTONDOWN, 0, PointParam(50, 20));
    EXPECT_EQ(box.editText, "_");
    box.HandleMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(box.editText, "_") << "backspace with only the caret does nothing";

    Type(box, "ab\t");
    EXPECT_EQ(box.Value(), "ab\t") << "a tab is stored like any character";
    box.HandleMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(box.Value(), "ab");

    box.HandleMessage(WM_CHAR, VK_RETURN, 0);
    EXPECT_FALSE(box.focused);
    EXPECT_EQ(box.editText, "ab") << "Enter ends editing and hides the caret, adding nothing";

    box.HandleMessage(WM_LBUTTONDOWN, 0, PointParam(10, 20));
    EXPECT_FALSE(box.focused) << "a click on the border is outside";
    box.HandleMessage(WM_LBUTTONDOWN, 0, PointParam(11, 20));
    EXPECT_TRUE(box.focused);
    // Clicking away clears focus, so the caret disappears and only the value remains.
    box.HandleMessage(WM_LBUTTONDOWN, 0, PointParam(300, 300));
    EXPECT_EQ(box.editText, "ab");
}

// Widget::Contains excludes every edge, while ListItem::ContainsInclusive includes them. So
// (60,20), on the top edge, is outside the widget but inside the item.
TEST(Widget, StrictContainsAgainstTheListEntrysInclusiveTest)
{
    Widget widget;
    widget.SetRect(10, 20, 110, 40);
    ListItem item;
    item.left = 10, item.top = 20, item.right = 110, item.bottom = 40;
    struct Case {
        int x, y;
        bool widget, item;
    };
    const Case cases[] = {{10, 30, false, true}, {11, 30, true, true},  {110, 30, false, true},
                          {60, 20, false, true}, {60, 40, false, true}, {60, 41, false, false},
                          {9, 30, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(widget.Contains(c.x, c.y), c.widget) << c.x << "," << c.y;
        EXPECT_EQ(item.ContainsInclusive(c.x, c.y), c.item) << c.x << "," << c.y;
    }
}

// The bound includes a terminator, so 300 characters shrink to TextCapacity-1.
TEST(Widget, TextIsKeptToItsBound)
{
    Widget widget;
    widget.SetText(std::string(300, 'q'));
    EXPECT_EQ(widget.text.size(), Widget::TextCapacity - 1);
}

// recorder is declared before device, so its nullptr initialiser runs first and does not overwrite
// the pointer MakeRecordingDevice fills in.
struct DrawFixture : public testing::Test {
    DrawFixture() : device(MakeRecordingDevice(&recorder)) {}
    TextureRef Texture()
    {
        TextureRef texture;
        device->CreateTexture(4, 4, 1, FMT_A8R8G8B8, &texture);
        return texture;
    }
    Recording2DBackend* recorder = nullptr;
    std::unique_ptr<Device> device;
};

// A faded fill keeps the asked alpha on its first two vertices and uses 0x22 on the last two. A
// solid fill uses the asked colour on all four. Blending is on for the draw and off again
// afterwards.
TEST_F(DrawFixture, FilledRectFadesToAlpha22UnlessSolid)
{
    DrawFilledRect(device.get(), {10, 20, 50, 60}, 0x80123456u, false);
    DrawFilledRect(device.get(), {10, 20, 50, 60}, 0x80123456u, true);
    ASSERT_EQ(recorder->shapes.size(), 2u);
    const std::vector<std::uint32_t> faded = {0x80123456u, 0x80123456u, 0x22123456u, 0x22123456u};
    EXPECT_EQ(recorder->shapes[0].colours, faded);
    EXPECT_EQ(recorder->shapes[1].colours, std::vector<std::uint32_t>(4, 0x80123456u));
    EXPECT_EQ(recorder->shapes[0].Left(), 10);
    EXPECT_EQ(recorder->shapes[0].Bottom(), 60);
    EXPECT_TRUE(recorder->shapes[0].blended);
    EXPECT_EQ(device->State().renderStates[RS_ALPHABLENDENABLE], 0u) << "blending off after";
}

// Five points trace (1,2), (1,4), (3,4), (3,2) and back to (1,2), closing the outline with four
// lines.
TEST_F(DrawFixture, FrameIsAClosedLineStripOfFourLines)
{
    DrawFrame(device.get(), {1, 2, 3, 4}, 0xff00ff00u);
    ASSERT_EQ(recorder->shapes.size(), 1u);
    const Shape2D& frame = recorder->shapes[0];
    EXPECT_EQ(frame.type, PT_LINESTRIP);
    EXPECT_EQ(frame.xs, (std::vector<float>{1, 1, 3, 3, 1}));
    EXPECT_EQ(frame.ys, (std::vector<float>{2, 4, 4, 2, 2}));
}

// With the hover picture missing, Draw records nothing. Once both are set, the normal picture is
// drawn until the pointer at (60,16) moves inside. HitTest is strict, so x=120 on the right edge
// misses.
TEST_F(DrawFixture, ImageButtonNeedsBothPicturesAndShowsTheHoveredOne)
{
    const TextureRef normal = Texture();
    const TextureRef hover = Texture();
    ImageButton button;
    button.SetRect(0, 0, 120, 32);
    button.SetTextures(normal, nullptr);
    button.Draw(device.get());
    EXPECT_TRUE(recorder->shapes.empty());

    button.SetTextures(normal, hover);
    button.Draw(device.get());
    button.UpdateHover(60, 16);
    button.Draw(device.get());
    ASSERT_EQ(recorder->shapes.size(), 2u);
    EXPECT_EQ(recorder->shapes[0].texture, normal);
    EXPECT_EQ(recorder->shapes[1].texture, hover);
    EXPECT_FALSE(button.HitTest(120, 16)) << "the border is outside";
}

// The shadow square is offset (7,8) from the entry's top-left and the yellow mark (6,7), both 6
// pixels wide. The shadow is recorded first so the mark lands on top.
TEST_F(DrawFixture, CheckedListEntryDrawsItsMarkAtFixedOffsets)
{
    ListItem item;
    item.left = 100, item.top = 200, item.right = 240, item.bottom = 220;
    item.checked = true;
    const TextureRef bar = Texture();
    DrawListItem(device.get(), nullptr, item, nullptr, nullptr, bar, nullptr);
    ASSERT_EQ(recorder->shapes.size(), 4u); // bar, frame, shadow square, yellow square
    EXPECT_EQ(recorder->shapes[0].texture, bar);
    const Shape2D& shadow = recorder->shapes[2];
    const Shape2D& mark = recorder->shapes[3];
    EXPECT_EQ((std::vector<int>{shadow.Left(), shadow.Top(), shadow.Right(), shadow.Bottom()}),
              (std::vector<int>{107, 208, 113, 214}));
    EXPECT_EQ((std::vector<int>{mark.Left(), mark.Top(), mark.Right(), mark.Bottom()}),
              (std::vector<int>{106, 207, 112, 213}));
    EXPECT_EQ(mark.colours.front(), 0xffffff00u);
}
