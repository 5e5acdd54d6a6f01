/*
 * Builds and runs a scrolling list box. Init turns the XML layout into screen pixels and sizes the
 * scroll buttons from the sprite. Screens fill the box with AddRow and move selection_ and topRow_
 * through OnClick, SelectPrevious, SelectNext and SetSelection. Update sets the two hover flags
 * from the menu's cursor, and Draw reads them to pick the button frames. AddRow and Clear change
 * first_ and second_ together, so a row index valid in one is valid in the other.
 */
#include "MenuListBox.h"

#include "Menu.h"
#include "XFont.h"
#include "XGraphics.h"
#include "XLogManager.h"
#include "XSprite.h"
#include "XString.h"
#include "XXMLNode.h"

MenuListBox::MenuListBox()
{
    type_ = kType;
}

MenuListBox::~MenuListBox()
{
    // The back picture is given back only while graphics_ is still the current graphics instance.
    if (backPicture_ != nullptr && graphics_ != nullptr && XGraphics::Instance() == graphics_) {
        graphics_->GetTextureCache().ReleaseByName(backPictureFile_);
    }
}

bool MenuListBox::Init(const XXMLNode& element, Menu* menu)
{
    try {
        if (!MenuObject::Init(element, menu))
            return false;
        ReadKeys(element, menu);
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, error.GetErrorText());
        return false;
    }
    return true;
}

void MenuListBox::ReadKeys(const XXMLNode& element, Menu* menu)
{
    // Required and read first, because its frame size sets both scroll-button rectangles below.
    sprite_ = std::make_unique<XSprite>(*element.GetChild("sprite"), "resources/");
    if (element.HasChild("backimage")) {
        backPictureFile_ = ResourcePath(element.GetChild("backimage")->text);
        const bool keyed = element.HasChild("ck");
        // ck counts only together with a backimage; when it is absent, Acquire is told not to key.
        const int key = keyed ? static_cast<int>(HexStringToInt(element.GetChild("ck")->text)) : 0;
        if (graphics_ != nullptr) {
            backPicture_ = graphics_->GetTextureCache().Acquire(backPictureFile_, keyed, key);
        }
    }
    borderColor_ = HexStringToInt(element.GetChild("bordercolor")->text);
    backColor_ = HexStringToInt(element.GetChild("backcolor")->text);
    highlight_.SetFromHexString(element.GetChild("highlightcolor")->text);
    itemArea_ = element.GetChild("itemarea")->GetRect();
    // itemarea is relative to the control; from here on every rectangle is in screen pixels.
    itemArea_.x += rect_.x;
    itemArea_.y += rect_.y;
    font_ = menu != nullptr ? menu->GetFont(element.GetChild("font")->text) : nullptr;
    lineHeight_ = font_ != nullptr ? font_->GetCellSize() : 0;
    // A font without its picture has no height: then no row is shown or hit.
    visibleRows_ = lineHeight_ > 0 ? itemArea_.h / lineHeight_ : 0;
    const XPoint up = element.GetChild("topbuttonpos")->GetPoint();
    const XPoint down = element.GetChild("bottombuttonpos")->GetPoint();
    upPosition_ = XPoint{up.x + rect_.x, up.y + rect_.y};
    downPosition_ = XPoint{down.x + rect_.x, down.y + rect_.y};
    const int frameW = sprite_->GetFrameWidth();
    const int frameH = sprite_->GetFrameHeight();
    upRect_ = XRect(upPosition_.x, upPosition_.y, frameW, frameH);
    downRect_ = XRect(downPosition_.x, downPosition_.y, frameW, frameH);
    // Only the presence of columns counts; columnwidth is then required.
    if (element.HasChild("columns")) {
        columnWidth_ = StringToInt(element.GetChild("columnwidth")->text);
        twoColumns_ = true;
    }
}

bool MenuListBox::Update()
{
    const XPoint cursor = menu_ != nullptr ? menu_->GetCursorPosition() : XPoint{};
    upHovered_ = upRect_.Contains(cursor) ? 1 : 0;
    downHovered_ = downRect_.Contains(cursor) ? 1 : 0;
    return true;
}

void MenuListBox::Draw()
{
    if (backPicture_ != nullptr) {
        backPicture_->Draw(
            XPictureRegion{0, 0, backPicture_->GetWidth(), backPicture_->GetHeight()},
            XPoint{rect_.x, rect_.y});
    }
    const int rows = GetRowCount();
    for (int slot = 0; slot < visibleRows_; ++slot) {
        const int index = topRow_ + slot;
        if (index >= rows) {
            break;
        }
        // With the area at y 200 and 16-pixel lines, slot 2 centres at 240. Its highlight spans
        // 232 to 248, and its text rectangle starts at the centre.
        const int centre = itemArea_.y + lineHeight_ / 2 + slot * lineHeight_;
        if (index == selection_ && graphics_ != nullptr) {
            graphics_->FillRect(
                XRect(itemArea_.x, centre - lineHeight_ / 2, itemArea_.w, lineHeight_), highlight_);
        }
        // Without a font the highlight is still drawn, but the text is not.
        if (font_ == nullptr) {
            continue;
        }
        const auto row = static_cast<size_t>(index);
        if (!twoColumns_) {
            font_->DrawInRect(XRect(itemArea_.x, centre, itemArea_.w, lineHeight_), first_[row],
                              false);
        } else {
            font_->DrawInRect(XRect(itemArea_.x, centre, columnWidth_, lineHeight_), first_[row],
                              false);
            font_->DrawInRect(
                XRect(itemArea_.x + columnWidth_, centre, itemArea_.w - columnWidth_, lineHeight_),
                second_[row], false);
        }
    }
    if (sprite_ != nullptr) {
        // Hover adds one to the frame: frames 0 and 1 are for up, 2 and 3 for down.
        sprite_->DrawFrame(upPosition_, kFrameUp + upHovered_);
        sprite_->DrawFrame(downPosition_, kFrameDown + downHovered_);
    }
}

ListClickResult MenuListBox::OnClick(const XPoint& point)
{
    // A point outside the control is ignored, even where a scroll-button rectangle reaches past
    // the control.
    if (!HitTest(point)) {
        return ListClickResult::None;
    }
    // The item area is tested first, so a scroll button overlapping it cannot be clicked there.
    if (itemArea_.Contains(point)) {
        for (int slot = 0; slot < visibleRows_; ++slot) {
            const XRect row(itemArea_.x, itemArea_.y + slot * lineHeight_, itemArea_.w,
                            lineHeight_);
            // A click below the last row hits no row and returns None.
            if (row.Contains(point) && topRow_ + slot < GetRowCount()) {
                selection_ = topRow_ + slot;
                return ListClickResult::Item;
            }
        }
        return ListClickResult::None;
    }
    if (upRect_.Contains(point)) {
        if (topRow_ > 0) {
            --topRow_;
            return ListClickResult::Up;
        }
        return ListClickResult::None;
    }
    if (downRect_.Contains(point)) {
        const int rows = GetRowCount();
        // With 10 rows and 6 visible, Down works while topRow_ is below 4, so the last view shows
        // rows 4 to 9.
        if (topRow_ < rows - visibleRows_ && rows > visibleRows_) {
            ++topRow_;
            return ListClickResult::Down;
        }
    }
    return ListClickResult::None;
}

bool MenuListBox::SelectPrevious()
{
    if (selection_ <= 0) {
        return false;
    }
    --selection_;
    // Scrolls up just far enough to keep the selection in view.
    if (selection_ < topRow_) {
        topRow_ = selection_;
    }
    return true;
}

bool MenuListBox::SelectNext()
{
    // Without a selection, no row is selected here; at the last row the selection stays where it
    // is.
    if (selection_ < 0 || selection_ >= GetRowCount() - 1) {
        return false;
    }
    ++selection_;
    // With 6 visible rows, moving the selection to 6 sets topRow_ to 1, which makes row 6 the
    // bottom row shown.
    if (topRow_ < selection_ - visibleRows_ + 1) {
        topRow_ = selection_ - visibleRows_ + 1;
    }
    return true;
}

int MenuListBox::SetSelection(int index)
{
    // The unsigned casts reject negative indices too: -1 becomes the largest unsigned value.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(GetRowCount())) {
        return -1;
    }
    selection_ = index;
    return index;
}

std::string MenuListBox::GetSelectedText() const
{
    return selection_ >= 0 ? first_[static_cast<size_t>(selection_)] : std::string();
}

std::string MenuListBox::GetSelectedSecondText() const
{
    return selection_ >= 0 && twoColumns_ ? second_[static_cast<size_t>(selection_)]
                                          : std::string();
}

void MenuListBox::SetSelectedSecondText(const std::string& text)
{
    if (selection_ >= 0 && twoColumns_) {
        second_[static_cast<size_t>(selection_)] = text;
    }
}

void MenuListBox::Clear()
{
    // Both columns are emptied together, which keeps them the same length.
    first_.clear();
    second_.clear();
    selection_ = -1;
    topRow_ = 0;
}

void MenuListBox::AddRow(const std::string& first, const std::string& second)
{
    first_.push_back(first);
    second_.push_back(second);
}
