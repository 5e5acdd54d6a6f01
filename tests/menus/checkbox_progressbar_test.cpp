// Check boxes and progress bars: required keys, the check area's clicks, the bar's clicks,
// clamped additions and the part of the bar a value fills.
#include "menu_fixture.h"

#include "KGraphic.h"
#include "MenuCheckBox.h"
#include "MenuProgressBar.h"

namespace {

// Builds check box and progress bar elements as XML text, loads them into a menu through the
// fixture's Load and MenuText, and checks the controls it gets back: their parsed keys, their
// click handling, their clamping and their fill geometry. The helpers fix every position, so each
// expected pixel follows by adding offsets. The check box sits at (100, 50), with its check area
// at offset (2, 3) and 16 x 14 in size. Each bar sits at (10, 20), with its progress rectangle at
// offset (3, 2) and 100 x 12 in size. The constructor writes bar.tga first, because Sprite refers
// to that file by name.
class ValueControlsTest : public MenuTest {
protected:
    ValueControlsTest()
    {
        // This is 128 * 32 pixels at three bytes each, every byte 90: a uniform picture that the
        // sprite element splits into frames.
        const std::vector<std::uint8_t> rgb(static_cast<std::size_t>(128 * 32 * 3), 90);
        WriteResource("bar.tga", KGraphic::EncodeTga(128, 32, rgb));
    }
    // The extra text goes just before the closing tag, so a test can add optional keys such as
    // value, font, text and textrect to an element that is otherwise complete.
    static std::string CheckBox(const std::string& name, const std::string& extra = "")
    {
        return "<checkbox name=\"" + name +
               "\"><pos>100,50</pos><size>120,20</size><visible>1</visible>"
               "<backcolor>ff000000</backcolor><checkarea>2,3,16,14</checkarea>"
               "<boxcolor>ffffffff</boxcolor><checkcolor>ff00ff00</checkcolor>"
               "<selectedcolor>80ffffff</selectedcolor>" +
               extra + "</checkbox>\n";
    }
    // min, max and value are written as decimal text. orientation goes in as given, "h" or "v" in
    // these tests, and extra lands after it, where a sprite element can go.
    static std::string Bar(const std::string& name, int min, int max, int value,
                           const std::string& orientation, const std::string& extra = "")
    {
        return "<progressbar name=\"" + name +
               "\"><pos>10,20</pos><size>128,16</size><visible>1</visible><maxval>" +
               std::to_string(max) + "</maxval><minval>" + std::to_string(min) +
               "</minval><value>" + std::to_string(value) +
               "</value><progressrect>3,2,100,12</progressrect><orientation>" + orientation +
               "</orientation>" + extra + "</progressbar>\n";
    }
    // Two frames of 128 x 16, one per row, which together cover the 128 x 32 picture the
    // constructor writes.
    static std::string Sprite()
    {
        return "<sprite filename=\"bar.tga\"><size>128,16</size><frames>2</frames>"
               "<framesperrow>1</framesperrow></sprite>";
    }
};

TEST_F(ValueControlsTest, CheckBoxReadsItsKeysAndTogglesOnlyInsideTheCheckArea)
{
    const auto menu =
        Load(MenuText(CheckBox("on", "<value>1</value>") +
                      CheckBox("captioned", "<font>fnt_tahoma_8pt</font><text>Music"
                                            "</text><textrect>20,0,100,20</textrect>") +
                      CheckBox("nocaption", "<font>fnt_tahoma_8pt</font>")));
    ASSERT_NE(menu, nullptr);
    auto* on = dynamic_cast<MenuCheckBox*>(menu->GetControl("on"));
    auto* captioned = dynamic_cast<MenuCheckBox*>(menu->GetControl("captioned"));
    ASSERT_NE(on, nullptr);
    ASSERT_NE(captioned, nullptr);
    // The third element names a font but gives neither text nor textrect, so the loader leaves it
    // out while its siblings load.
    EXPECT_EQ(menu->GetControl("nocaption"), nullptr) << "a font needs text and textrect";
    EXPECT_TRUE(on->IsChecked());
    EXPECT_FALSE(captioned->IsChecked());
    EXPECT_EQ(captioned->GetText(), "Music");
    // The textrect's y of 0 plus the control's y of 50 gives 50; the expected 58 adds half of the
    // 16-pixel cell the message names.
    EXPECT_EQ(captioned->GetTextRect().y, 50 + 8) << "half a 16-pixel cell lower";

    struct Case {
        XPoint point;
        bool toggles;
    };
    // Check area: x 102..117, y 53..66.
    const Case cases[] = {{{102, 53}, true},  {{117, 66}, true},  {{118, 60}, false},
                          {{110, 67}, false}, {{101, 60}, false}, {{150, 60}, false}};
    // before is read again on each pass, because earlier clicks inside the area have already
    // flipped the state. OnClick must return true exactly when it flips it.
    for (const Case& c : cases) {
        const bool before = captioned->IsChecked();
        EXPECT_EQ(captioned->OnClick(c.point), c.toggles) << c.point.x << "," << c.point.y;
        EXPECT_EQ(captioned->IsChecked(), c.toggles ? !before : before);
    }
}

TEST_F(ValueControlsTest, ControlsMissingARequiredKeyAreSkipped)
{
    const std::string noBoxColor = "<checkbox name=\"c\"><pos>0,0</pos><size>10,10</size>"
                                   "<visible>1</visible><backcolor>0</backcolor>"
                                   "<checkarea>0,0,5,5</checkarea></checkbox>";
    const std::string noOrientation = "<progressbar name=\"p\"><pos>0,0</pos><size>10,10</size>"
                                      "<visible>1</visible><maxval>5</maxval><minval>0</minval>"
                                      "<value>1</value><progressrect>0,0,5,5</progressrect>"
                                      "</progressbar>";
    // The first element lacks boxcolor, checkcolor and selectedcolor, and the second lacks
    // orientation. The complete bar "ok" shows that one refused control does not stop the rest
    // from loading.
    const auto menu = Load(MenuText(noBoxColor + noOrientation + Bar("ok", 0, 10, 5, "h")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetControl("c"), nullptr);
    EXPECT_EQ(menu->GetControl("p"), nullptr);
    EXPECT_NE(menu->GetControl("ok"), nullptr);
    EXPECT_NE(LogText().find("'orientation'"), std::string::npos);
}

TEST_F(ValueControlsTest, HorizontalBarTakesTheClickedValueAndClampsAdditions)
{
    const auto menu = Load(MenuText(Bar("h", 0, 255, 0, "h") + Bar("v", 0, 100, 50, "v") +
                                    Bar("narrow", 10, 20, 15, "h")));
    ASSERT_NE(menu, nullptr);
    auto* h = dynamic_cast<MenuProgressBar*>(menu->GetControl("h"));
    auto* v = dynamic_cast<MenuProgressBar*>(menu->GetControl("v"));
    auto* narrow = dynamic_cast<MenuProgressBar*>(menu->GetControl("narrow"));
    ASSERT_NE(h, nullptr);
    // The progress rectangle's origin is the bar's x 10 plus offset 3, giving 13, and the bar's y
    // 20 plus offset 2, giving 22.
    EXPECT_EQ(h->GetProgressRect().x, 13);
    EXPECT_EQ(h->GetProgressRect().y, 22);

    // x 63 is 50 of the rectangle's 100 pixels in. On the range 0..255 that is 127.5, and the
    // expected 127 shows the fraction is not rounded up.
    EXPECT_TRUE(h->OnClick({13 + 50, 25}));
    EXPECT_EQ(h->value, 127);
    // From 127, adding 300 would give 427, so the value is held at the maximum of 255; adding
    // -1000 is then held at the minimum of 0.
    h->AddValue(300);
    EXPECT_EQ(h->value, 255);
    h->AddValue(-1000);
    EXPECT_EQ(h->value, 0);

    EXPECT_TRUE(v->OnClick({20, 30})) << "a vertical bar reports the click";
    EXPECT_EQ(v->value, 50) << "and keeps its value";

    // A click on the rectangle's left edge maps to the bar's minimum, 10, not to 0.
    EXPECT_TRUE(narrow->OnClick({13, 25}));
    EXPECT_EQ(narrow->value, 10);

    struct Refused {
        const char* what;
        XPoint point;
        bool visible;
        bool enabled;
    };
    // The rectangle covers x 13..112 and y 22..33, so x 113 is one past its right edge and y 21 is
    // one above it. The last two cases click inside the rectangle, but on a hidden bar and on a
    // disabled bar.
    const Refused refused[] = {{"right of the rectangle", {113, 25}, true, true},
                               {"above it", {50, 21}, true, true},
                               {"invisible", {50, 25}, false, true},
                               {"disabled", {50, 25}, true, false}};
    for (const Refused& r : refused) {
        // The value is reset to 3 on each pass, so a refused click that still changed the value
        // would show.
        h->value = 3;
        h->SetVisible(r.visible);
        h->SetEnabled(r.enabled);
        EXPECT_FALSE(h->OnClick(r.point)) << r.what;
        EXPECT_EQ(h->value, 3) << r.what;
    }
}

TEST_F(ValueControlsTest, FilledPartFollowsTheFraction)
{
    const auto menu =
        Load(MenuText(Bar("h", 0, 100, 0, "h", Sprite()) + Bar("v", 0, 100, 0, "v", Sprite()) +
                      Bar("flat", 5, 5, 5, "h", Sprite())));
    ASSERT_NE(menu, nullptr);
    auto* h = dynamic_cast<MenuProgressBar*>(menu->GetControl("h"));
    auto* v = dynamic_cast<MenuProgressBar*>(menu->GetControl("v"));
    auto* flat = dynamic_cast<MenuProgressBar*>(menu->GetControl("flat"));
    ASSERT_NE(h->GetSprite(), nullptr);

    // On the 12-pixel-high rectangle the vertical fill's height is 12 * value / 100, cut down: 50
    // gives 6, 9 gives 1 and 1 gives 0. Its top is 2 + 12 - height, so 50 gives 8 and 9 gives 13.
    // The horizontal width is value / 100 of 100 pixels, which here equals value.
    struct Case {
        int value;
        int width;  // horizontal fill
        int y;      // vertical fill's top, frame-relative
        int height; // vertical fill
    };
    // Bar rectangle 3,2,100,12 inside the frame.
    const Case cases[] = {
        {0, 0, 14, 0}, {50, 50, 8, 6}, {100, 100, 2, 12}, {1, 1, 14, 0}, {9, 9, 13, 1}};
    for (const Case& c : cases) {
        // value is assigned directly, which bypasses AddValue's clamping.
        h->value = v->value = c.value;
        const XRect hp = h->FilledPart();
        EXPECT_EQ(hp.x, 3);
        EXPECT_EQ(hp.w, c.width) << c.value;
        const XRect vp = v->FilledPart();
        EXPECT_EQ(vp.h, c.height) << c.value;
        // When the fill has no height, its top is left unchecked.
        if (c.height > 0) {
            EXPECT_EQ(vp.y, c.y) << c.value;
        }
    }
    EXPECT_EQ(flat->FilledPart().w, 0) << "maximum = minimum draws empty";
    // A value of 6 lies above the maximum of 5 and still fills nothing.
    flat->value = 6;
    EXPECT_EQ(flat->FilledPart().w, 0);
}

} // namespace
