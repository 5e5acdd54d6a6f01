// The list box: rows of one or two text columns in an item area, one highlighted selected row
// and two scroll buttons from a four-frame sprite. It scrolls by whole rows and reads no input
// itself: the screens decide when a click, an up or a down reaches it.
#pragma once

#include "MenuObject.h"
#include "XColor.h"

#include <memory>
#include <string>
#include <vector>

class XFont;
class XPicture;
class XSprite;

enum class ListClickResult { Item = 0, Up = 1, Down = 2, None = 3 };

class MenuListBox : public MenuObject {
public:
    static constexpr const char* kType = "listbox";
    // Scroll-button sprite frames.
    static constexpr int kFrameUp = 0;
    static constexpr int kFrameDown = 2; // +1 each under the cursor

    MenuListBox();
    // Gives the back picture back by its name.
    ~MenuListBox() override;

    // Common keys, then "sprite", "backimage"/"ck", "bordercolor", "backcolor",
    // "highlightcolor", "itemarea", "font", "topbuttonpos", "bottombuttonpos", "columns" with
    // "columnwidth". A missing required key is logged and gives false.
    bool Init(const XXMLNode& element, Menu* menu) override;
    // The two hover flags from the menu's cursor.
    bool Update() override;
    void Draw() override;

    ListClickResult OnClick(const XPoint& point);
    bool SelectPrevious();
    bool SelectNext();
    // The index, or -1 (selection kept) when it is not a row; the top row stays.
    int SetSelection(int index);
    std::string GetSelectedText() const;
    std::string GetSelectedSecondText() const;
    // Nothing without a selection or in one-column mode.
    void SetSelectedSecondText(const std::string& text);

    // Empties both columns; the selection and the top row start again.
    void Clear();
    void AddRow(const std::string& first, const std::string& second = std::string());

    int GetRowCount() const { return static_cast<int>(first_.size()); }
    const std::string& GetFirstText(int row) const { return first_.at(static_cast<size_t>(row)); }
    const std::string& GetSecondText(int row) const { return second_.at(static_cast<size_t>(row)); }
    int GetSelection() const { return selection_; }
    int GetTopRow() const { return topRow_; }
    int GetVisibleRows() const { return visibleRows_; }
    int GetLineHeight() const { return lineHeight_; }
    bool IsTwoColumn() const { return twoColumns_; }
    int GetColumnWidth() const { return columnWidth_; }
    const XRect& GetItemArea() const { return itemArea_; }
    const XRect& GetUpRect() const { return upRect_; }
    const XRect& GetDownRect() const { return downRect_; }
    bool IsUpHovered() const { return upHovered_ != 0; }
    bool IsDownHovered() const { return downHovered_ != 0; }
    const XColor& GetHighlightColor() const { return highlight_; }

private:
    void ReadKeys(const XXMLNode& element, Menu* menu);

    XRect itemArea_; // screen pixels
    std::unique_ptr<XSprite> sprite_;
    XPicture* backPicture_ = nullptr; // one texture-cache reference while set
    std::string backPictureFile_;     // "resources/" + name
    int selection_ = -1;
    std::vector<std::string> first_;
    int columnWidth_ = 0;
    bool twoColumns_ = false;
    std::vector<std::string> second_;
    unsigned backColor_ = 0;   // kept, not drawn
    unsigned borderColor_ = 0; // kept, not drawn
    XColor highlight_;
    int visibleRows_ = 0;
    int topRow_ = 0;
    XFont* font_ = nullptr; // the menu's
    int lineHeight_ = 0;
    int upHovered_ = 0;
    int downHovered_ = 0;
    XPoint upPosition_;
    XPoint downPosition_;
    XRect upRect_;
    XRect downRect_;
};
