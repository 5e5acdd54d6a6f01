// The list box: geometry from its element, the scroll limit, clicks on rows and buttons,
// selection moves that keep the row in view, and the guards of an empty or one-column list.
#include "menu_fixture.h"

#include "KGraphic.h"
#include "MenuListBox.h"

#include <sstream>

namespace {

// Drives a list box built from one XML element whose positions are fixed, so every click point
// below is the control's (100, 50) plus an offset. The constructor writes arrows.tga, 64 x 12,
// which the sprite cuts into four 16 x 12 frames. LoadList loads the menu twice. The first load
// only reads the font's line height. The second sizes the item area to exactly six rows and fills
// it with rows named rowN whose second text is vN. menu_ keeps only the latest menu, so a list
// pointer can be used only until the next LoadList; List looks the control up afresh each time.
class ListBoxTest : public MenuTest {
protected:
    ListBoxTest()
    {
        // Four 16 x 12 frames: up, up hovered, down, down hovered.
        const std::vector<std::uint8_t> rgb(64 * 12 * 3, 200);
        // This is 64 * 12 pixels at three bytes each, every byte 200.
        WriteResource("arrows.tga", KGraphic::EncodeTga(64, 12, rgb));
    }

    // A list at (100, 50), 200 x 130, its item area at (10, 10) with the given height, the up
    // button at (180, 10) and the down one at (180, 110), both inside the control.
    static std::string ListElement(int areaHeight, const std::string& extra,
                                   const std::string& font = "fnt_tahoma_10pt")
    {
        // A stream is used because the item area's height is a number placed in the middle of the
        // element.
        std::ostringstream out;
        out << "<listbox name=\"lb\"><pos>100,50</pos><size>200,130</size><visible>1</visible>"
            << "<sprite filename=\"arrows.tga\"><size>16,12</size><frames>4</frames>"
            << "<framesperrow>4</framesperrow></sprite>"
            << "<bordercolor>ffffff</bordercolor><backcolor>000000</backcolor>"
            << "<highlightcolor>80ff0000</highlightcolor><itemarea>10,10,160," << areaHeight
            << "</itemarea><font>" << font << "</font><topbuttonpos>180,10</topbuttonpos>"
            << "<bottombuttonpos>180,110</bottombuttonpos>" << extra << "</listbox>\n";
        return out.str();
    }

    // A list showing six rows whatever the font's cell size: six lines and four pixels more.
    MenuListBox* LoadList(int rows, const std::string& extra = "")
    {
        // The cell size is known only once the font is read; a first list tells it.
        menu_ = Load(MenuText(ListElement(100, extra)));
        // If the first load fails, the caller gets nullptr and its ASSERT stops the test before
        // the second load is tried.
        if (menu_ == nullptr) {
            return nullptr;
        }
        lineHeight_ = List()->GetLineHeight();
        // With a 16-pixel line, for example, the area is 6 * 16 + 4 = 100 pixels: six whole rows
        // plus four spare pixels that make no seventh row.
        menu_ = Load(MenuText(ListElement(6 * lineHeight_ + 4, extra)));
        for (int i = 0; i < rows; ++i) {
            const std::string number = std::to_string(i);
            // Row i gets the texts "rowi" and "vi", so a selection's index can be checked by its
            // text.
            List()->AddRow(std::string("row").append(number), std::string("v").append(number));
        }
        return List();
    }
    // Looked up on each call, so it always refers to the control in the current menu_.
    MenuListBox* List() const { return dynamic_cast<MenuListBox*>(menu_->GetControl("lb")); }
    // The centre of row slot i.
    XPoint Slot(int i) const { return XPoint{150, 60 + i * lineHeight_ + lineHeight_ / 2}; }

    // The up button's rectangle starts at (280, 60) and is 16 x 12, so (285, 65) lies inside it.
    // kDown is the same point 100 pixels lower, inside the down button at (280, 160).
    static constexpr XPoint kUp{285, 65};
    static constexpr XPoint kDown{285, 165};

    std::unique_ptr<Menu> menu_;
    int lineHeight_ = 0;
};

TEST_F(ListBoxTest, ReadsGeometryFromItsElement)
{
    MenuListBox* list = LoadList(0, "<columns/><columnwidth>90</columnwidth>");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(lineHeight_, 0);
    EXPECT_EQ(list->GetType(), "listbox");
    EXPECT_EQ(list->GetVisibleRows(), 6) << "the four spare pixels make no row";
    // The item area and both buttons sit at the control's origin plus the element's offsets. The
    // buttons take their 16 x 12 size from the sprite frames.
    EXPECT_EQ(list->GetItemArea().x, 110);
    EXPECT_EQ(list->GetItemArea().y, 60);
    EXPECT_EQ(list->GetUpRect().x, 280);
    EXPECT_EQ(list->GetUpRect().w, 16);
    EXPECT_EQ(list->GetDownRect().y, 160);
    EXPECT_EQ(list->GetDownRect().h, 12);
    // <columns/> turns on two-column mode, and the column width comes from columnwidth.
    EXPECT_TRUE(list->IsTwoColumn());
    EXPECT_EQ(list->GetColumnWidth(), 90);
    EXPECT_EQ(list->GetHighlightColor().GetPacked(), 0x80ff0000u);
    EXPECT_EQ(list->GetSelection(), -1);
}

TEST_F(ListBoxTest, MissingRequiredKeysDropTheControl)
{
    const struct {
        const char* remove;
        const char* extra;
    } cases[] = {
        {"<highlightcolor>80ff0000</highlightcolor>", ""},
        {"<font>fnt_tahoma_10pt</font>", ""},
        {"<topbuttonpos>180,10</topbuttonpos>", ""},
        {"", "<columns/>"}, // two columns without their width
    };
    for (const auto& c : cases) {
        std::string element = ListElement(100, c.extra);
        const std::string_view remove = c.remove;
        if (!remove.empty()) {
            // Each removed key is looked up in the text ListElement wrote, so it must match that
            // text exactly.
            element.replace(element.find(remove), remove.size(), "");
        }
        const auto menu = Load(MenuText(element));
        // The menu itself still loads; only the list is dropped.
        ASSERT_NE(menu, nullptr) << c.remove << c.extra;
        EXPECT_EQ(menu->GetControl("lb"), nullptr) << c.remove << c.extra;
    }
}

TEST_F(ListBoxTest, DownButtonScrollsToTheLimitOnly)
{
    // The scroll limit is the row count minus the six visible rows, never below 0. Ten rows give
    // 4, while 6, 3 or 0 rows give 0.
    const struct {
        int rows;
        int maxTop;
    } cases[] = {{10, 4}, {6, 0}, {3, 0}, {0, 0}};
    for (const auto& c : cases) {
        MenuListBox* list = LoadList(c.rows);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < c.maxTop; ++i) {
            EXPECT_EQ(list->OnClick(kDown), ListClickResult::Down) << c.rows << " click " << i;
        }
        // At the limit, a down click reports None and leaves the top row where it was.
        EXPECT_EQ(list->OnClick(kDown), ListClickResult::None) << c.rows;
        EXPECT_EQ(list->GetTopRow(), c.maxTop) << c.rows;
        for (int i = 0; i < c.maxTop; ++i) {
            EXPECT_EQ(list->OnClick(kUp), ListClickResult::Up) << c.rows;
        }
        EXPECT_EQ(list->OnClick(kUp), ListClickResult::None) << c.rows;
        EXPECT_EQ(list->GetTopRow(), 0);
    }
}

TEST_F(ListBoxTest, ClicksChooseRowsUnderTheTopRow)
{
    MenuListBox* list = LoadList(10);
    ASSERT_NE(list, nullptr);
    list->OnClick(kDown);
    list->OnClick(kDown);
    ASSERT_EQ(list->GetTopRow(), 2);
    // With the top row at 2, slot 3 shows row 2 + 3 = 5.
    EXPECT_EQ(list->OnClick(Slot(3)), ListClickResult::Item);
    EXPECT_EQ(list->GetSelection(), 5);
    EXPECT_EQ(list->GetSelectedText(), "row5");

    // Outside the control, below the rows in the item area, and off any part.
    EXPECT_EQ(list->OnClick(XPoint{99, 60}), ListClickResult::None);
    // Just below the sixth row, but still inside the item area, in its four spare pixels.
    EXPECT_EQ(list->OnClick(XPoint{150, 60 + 6 * lineHeight_ + 1}), ListClickResult::None);
    // Inside the control but left of the item area, which starts at x 110, and off both buttons.
    EXPECT_EQ(list->OnClick(XPoint{105, 170}), ListClickResult::None);
    EXPECT_EQ(list->GetSelection(), 5);

    // Reloading replaces menu_, so list is not used after this point. The new list has only rows 0
    // and 1, and no selection.
    MenuListBox* shortList = LoadList(2);
    EXPECT_EQ(shortList->OnClick(Slot(3)), ListClickResult::None) << "an empty slot";
    EXPECT_EQ(shortList->GetSelection(), -1);
}

TEST_F(ListBoxTest, SetSelectionRefusesRowsItDoesNotHaveAndNeverScrolls)
{
    MenuListBox* list = LoadList(10);
    ASSERT_NE(list, nullptr);
    // Indexes out of range, 10 for a ten-row list and -1, return -1 and keep the earlier
    // selection. Selecting row 9, which lies below the six visible rows, does not scroll either.
    const struct {
        int index;
        int result;
        int selection;
    } cases[] = {{7, 7, 7}, {10, -1, 7}, {-1, -1, 7}, {0, 0, 0}, {9, 9, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(list->SetSelection(c.index), c.result) << c.index;
        EXPECT_EQ(list->GetSelection(), c.selection) << c.index;
        EXPECT_EQ(list->GetTopRow(), 0) << c.index;
    }
}

TEST_F(ListBoxTest, SelectNextAndPreviousKeepTheRowInView)
{
    MenuListBox* list = LoadList(10);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->SelectNext()) << "nothing selected";
    list->SetSelection(0);
    // Row 0 has no row above it.
    EXPECT_FALSE(list->SelectPrevious());
    // Six rows are visible. Moving down past row 5 scrolls so that the selection becomes the last
    // visible row, with top = selection - 5: 6 gives a top of 1 and 9 gives 4. Moving up keeps the
    // top until the selection goes above it, then the top follows the selection, so 3 gives a top
    // of 3.
    const struct {
        bool next;
        bool moved;
        int selection;
        int top;
    } steps[] = {
        {true, true, 1, 0},  {true, true, 2, 0},  {true, true, 3, 0},   {true, true, 4, 0},
        {true, true, 5, 0},  {true, true, 6, 1},  {true, true, 7, 2},   {true, true, 8, 3},
        {true, true, 9, 4},  {true, false, 9, 4}, {false, true, 8, 4},  {false, true, 4, 4},
        {false, true, 3, 3}, {false, true, 0, 0}, {false, false, 0, 0},
    };
    for (const auto& s : steps) {
        bool moved = s.next ? list->SelectNext() : list->SelectPrevious();
        // Rows to skip in one table line: walk until the wanted selection.
        while (moved && list->GetSelection() != s.selection) {
            moved = s.next ? list->SelectNext() : list->SelectPrevious();
        }
        // moved holds the result of the last call, so the lines at either end of the list expect
        // false.
        EXPECT_EQ(moved, s.moved) << s.selection;
        EXPECT_EQ(list->GetSelection(), s.selection);
        EXPECT_EQ(list->GetTopRow(), s.top) << s.selection;
    }
}

TEST_F(ListBoxTest, ClearingStartsTheSelectionAndTheTopRowAgain)
{
    MenuListBox* list = LoadList(10);
    ASSERT_NE(list, nullptr);
    list->SetSelection(9);
    list->OnClick(kDown);
    // Clear comes after a selection at row 9 and a scroll, so each reset checked below is a real
    // change.
    list->Clear();
    EXPECT_EQ(list->GetRowCount(), 0);
    EXPECT_EQ(list->GetSelection(), -1);
    EXPECT_EQ(list->GetTopRow(), 0);
    EXPECT_EQ(list->GetSelectedText(), "");
    EXPECT_FALSE(list->SelectNext());
    EXPECT_FALSE(list->SelectPrevious());
    EXPECT_EQ(list->OnClick(Slot(0)), ListClickResult::None);
}

TEST_F(ListBoxTest, SecondColumnChangesOnlyInTwoColumnMode)
{
    MenuListBox* one = LoadList(3);
    ASSERT_NE(one, nullptr);
    one->SetSelection(1);
    // A one-column list ignores SetSelectedSecondText even when a row is selected.
    one->SetSelectedSecondText("___");
    EXPECT_EQ(one->GetSecondText(1), "v1") << "a one-column list keeps its second texts";

    MenuListBox* two = LoadList(3, "<columns/><columnwidth>90</columnwidth>");
    // In two-column mode nothing changes while no row is selected.
    two->SetSelectedSecondText("___");
    EXPECT_EQ(two->GetSecondText(0), "v0") << "no selection";
    two->SetSelection(1);
    two->SetSelectedSecondText("___");
    EXPECT_EQ(two->GetSecondText(1), "___");
    EXPECT_EQ(two->GetSecondText(0), "v0");
}

TEST_F(ListBoxTest, HoverFlagsFollowTheCursor)
{
    MenuListBox* list = LoadList(10);
    ASSERT_NE(list, nullptr);
    // Update reads the menu's cursor position and sets the hover flag of the button under it.
    menu_->SetCursorPosition(kUp);
    list->Update();
    EXPECT_TRUE(list->IsUpHovered());
    EXPECT_FALSE(list->IsDownHovered());
    menu_->SetCursorPosition(kDown);
    list->Update();
    EXPECT_FALSE(list->IsUpHovered());
    EXPECT_TRUE(list->IsDownHovered());
}

TEST_F(ListBoxTest, AFontWithoutHeightShowsNoRows)
{
    // The font name is unknown, but the key is present, so the list still loads.
    const auto menu = Load(MenuText(ListElement(100, "", "no_such_font")));
    ASSERT_NE(menu, nullptr);
    auto* list = dynamic_cast<MenuListBox*>(menu->GetControl("lb"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetVisibleRows(), 0);
    list->AddRow("a", "b");
    EXPECT_EQ(list->OnClick(XPoint{150, 62}), ListClickResult::None);
    // The test only requires Draw to return when rows have been added but none are visible.
    list->Draw();
}

} // namespace
