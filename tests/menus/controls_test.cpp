// Buttons and image boxes: frame states, caption rectangles that move with the button, and the
// texture-cache references an image box holds.
#include "menu_fixture.h"

#include "KGraphic.h"
#include "MenuButton.h"
#include "MenuImageBox.h"
#include "XFont.h"

namespace {

// Loads menus of buttons and image boxes and checks three things: their frame state as the focus
// moves, where a caption rectangle lands as its button moves, and how many references an image box
// holds on pictures from the graphics manager's texture cache. The constructor writes two grey
// pictures. One is sheet.tga, 90 x 10, which Sprite cuts into three 30 x 10 frames in one row; the
// other is pic.tga, 4 x 4. A test that Acquires a picture itself Releases it at the end, after the
// menu's scope has closed. The counts it checks are therefore the menu's references plus its own
// one.
class ControlsTest : public MenuTest {
protected:
    ControlsTest()
    {
        // A 3-frame 30 x 10 sheet and a 4 x 4 picture.
        WritePicture("sheet.tga", 90, 10);
        WritePicture("pic.tga", 4, 4);
    }
    void WritePicture(const std::string& file, int w, int h) const
    {
        // Three bytes per pixel, every byte 128.
        const std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w * h * 3), 128);
        WriteResource(file, KGraphic::EncodeTga(w, h, rgb));
    }
    static std::string Sprite()
    {
        return "<sprite filename=\"sheet.tga\"><size>30,10</size><frames>3</frames>"
               "<framesperrow>3</framesperrow></sprite>";
    }
    XTextureCache& Cache() { return graphics_->GetTextureCache(); }
};

TEST_F(ControlsTest, ButtonFrameFollowsTheFocusUnlessDisabled)
{
    const auto menu = Load(MenuText(Button("a", 0, 0, 30, 10, true, Sprite()) +
                                    Button("b", 0, 50, 30, 10, true, Sprite())));
    ASSERT_NE(menu, nullptr);
    auto* a = dynamic_cast<MenuButton*>(menu->GetControl("a"));
    auto* b = dynamic_cast<MenuButton*>(menu->GetControl("b"));
    ASSERT_NE(a->GetSprite(), nullptr);
    EXPECT_EQ(a->GetFrameState(), MenuButton::kFrameFocused);
    EXPECT_EQ(b->GetFrameState(), MenuButton::kFrameNormal);
    // b is given the disabled frame by hand before the focus moves to it. The lines after
    // FocusNext show that the frame stays disabled and b's own focus flag is not set, while the
    // menu still reports b as focused.
    b->SetFrameState(MenuButton::kFrameDisabled);
    menu->FocusNext();
    EXPECT_EQ(a->GetFrameState(), MenuButton::kFrameNormal);
    EXPECT_EQ(b->GetFrameState(), MenuButton::kFrameDisabled);
    EXPECT_FALSE(b->IsFocused()) << "a disabled look keeps the flag as it was";
    EXPECT_EQ(menu->GetFocusedName(), "b") << "it can still hold the focus";
}

TEST_F(ControlsTest, CaptionNeedsTextWhenAFontIsGiven)
{
    const auto menu =
        Load(MenuText(Button("notext", 0, 0, 30, 10, true, "<font>fnt_tahoma_10pt</font>") +
                      Button("plain", 0, 40, 30, 10, true, Sprite()) +
                      Button("nofont", 0, 80, 30, 10, true, "<font></font><text>x</text>")));
    ASSERT_NE(menu, nullptr);
    // notext names a font but gives no text, so the button is refused and the log names the
    // missing node. plain has no font and nofont has an empty one, so both load with no caption.
    EXPECT_EQ(menu->GetControl("notext"), nullptr);
    EXPECT_NE(LogText().find("The node 'text' does not exist"), std::string::npos);
    EXPECT_EQ(dynamic_cast<MenuButton*>(menu->GetControl("plain"))->GetText(), "");
    EXPECT_EQ(dynamic_cast<MenuButton*>(menu->GetControl("nofont"))->GetText(), "");
}

TEST_F(ControlsTest, TextRectangleMovesWithTheButton)
{
    const auto menu = Load(MenuText(
        Button("b", 100, 200, 200, 20, true,
               "<font>fnt_tahoma_8pt</font><text>Go</text><textrect>0,10,200,20</textrect>")));
    ASSERT_NE(menu, nullptr);
    auto* b = dynamic_cast<MenuButton*>(menu->GetControl("b"));
    // Every expected y below adds half of this 16-pixel cell to the button's y plus the textrect's
    // 10.
    ASSERT_EQ(menu->GetFont("fnt_tahoma_8pt")->GetCellSize(), 16);
    const auto rect = [&] {
        const XRect& r = b->GetTextRect();
        return std::vector<int>{r.x, r.y, r.w, r.h};
    };
    // x is 100 + 0, and y is 200 + 10 + 8.
    EXPECT_EQ(rect(), (std::vector<int>{100, 218, 200, 20}));
    EXPECT_FALSE(b->IsCaptionAtPosition());
    // Moving to y 255 carries the caption with it, giving 255 + 10 + 8 = 273; moving back by -55
    // returns it to 218.
    b->SetPosition(XPoint{100, 255});
    EXPECT_EQ(rect(), (std::vector<int>{100, 273, 200, 20}));
    b->MoveBy(XPoint{0, -55});
    EXPECT_EQ(rect(), (std::vector<int>{100, 218, 200, 20}));
    // Moving the rectangle itself (as the main menu does) leaves the caption where it was.
    b->GetPosition().y += 20;
    EXPECT_EQ(rect(), (std::vector<int>{100, 218, 200, 20}));
}

// An image box at the origin, 4 x 4 in size; extra carries an optional image key.
std::string ImageBox(const std::string& name, const std::string& extra)
{
    return "<imagebox name=\"" + name + "\"><pos>0,0</pos><size>4,4</size><visible>1</visible>" +
           extra + "</imagebox>\n";
}

TEST_F(ControlsTest, ImageBoxHoldsOneReferenceOfItsOwn)
{
    // This is the test's own reference, so the count starts at 1.
    XPicture* given = Cache().Acquire("resources/pic.tga", false, 0);
    ASSERT_NE(given, nullptr);
    {
        const auto menu = Load(MenuText(ImageBox("img", "") + Button("b", 0, 40)));
        ASSERT_NE(menu, nullptr);
        auto* box = dynamic_cast<MenuImageBox*>(menu->GetControl("img"));
        EXPECT_FALSE(box->IsEnabled()) << "image boxes never take the focus";
        // The image box is disabled and passed over, so the focus goes to the button after it.
        EXPECT_EQ(menu->GetFocusedName(), "b");
        box->SetImage(given);
        box->SetImage(given);
        EXPECT_EQ(given->GetReferences(), 2) << "the same picture twice takes one reference";
        box->SetImage(nullptr);
        EXPECT_EQ(given->GetReferences(), 1);
        // The box holds a reference again when the menu is destroyed at the end of the scope, and
        // it gives that reference back then.
        box->SetImage(given);
    }
    EXPECT_EQ(given->GetReferences(), 1) << "the box gave its reference back";
    Cache().Release(given);
}

TEST_F(ControlsTest, ImageBoxThatFailedToLoadReleasesOnlyWhatItHolds)
{
    XPicture* given = Cache().Acquire("resources/pic.tga", false, 0);
    XPicture* other = Cache().Acquire("resources/sheet.tga", false, 0);
    ASSERT_NE(given, nullptr);
    ASSERT_NE(other, nullptr);
    {
        // missing names a file that is not there, yet it still loads with no image. own loads
        // sheet.tga through the cache, taking a second reference on a picture the test already
        // holds.
        const auto menu = Load(MenuText(ImageBox("missing", "<image>nothere.tga</image>") +
                                        ImageBox("own", "<image>sheet.tga</image>")));
        ASSERT_NE(menu, nullptr);
        auto* missing = dynamic_cast<MenuImageBox*>(menu->GetControl("missing"));
        EXPECT_EQ(missing->GetImage(), nullptr);
        EXPECT_EQ(other->GetReferences(), 2) << "\"own\" loaded its picture from the cache";
        // Giving a picture to the box that failed to load, then taking it away, changes only that
        // picture's count.
        missing->SetImage(given);
        missing->SetImage(nullptr);
        EXPECT_EQ(given->GetReferences(), 1);
        EXPECT_EQ(other->GetReferences(), 2);
        auto* own = dynamic_cast<MenuImageBox*>(menu->GetControl("own"));
        // Replacing the picture it loaded makes own give sheet.tga back and take one reference on
        // pic.tga.
        own->SetImage(given);
        EXPECT_EQ(other->GetReferences(), 1) << "its own picture given back by name";
        EXPECT_EQ(given->GetReferences(), 2);
    }
    EXPECT_EQ(given->GetReferences(), 1);
    EXPECT_EQ(other->GetReferences(), 1);
    Cache().Release(given);
    Cache().Release(other);
}

} // namespace
