/*
 * Builds a text box from XML and runs it each frame: Update drains typed characters from the
 * application's buffer into the text while focused and editing, Draw renders it on one line or
 * wrapped, and clicks start editing or scroll. CountLines and Draw walk the text with the font's
 * wrapped-line calls, each advancing by the characters a line used until a negative result ends
 * the walk. All part rectangles are in screen pixels, so SetPosition and MoveBy shift each of them
 * along with the box.
 */
#include "MenuTextBox.h"

#include "Menu.h"
#include "MenuServices.h"
#include "XFont.h"
#include "XGraphics.h"
#include "XLogManager.h"
#include "XSprite.h"
#include "XString.h"
#include "XXMLNode.h"

#include <algorithm>
#include <iterator>

namespace {

void SetTextEntry(bool on)
{
    // Without registered services the flag change is dropped.
    if (MenuServices* services = MenuServices::Instance()) {
        services->SetTextEntry(on);
    }
}

std::string TakeTypedText()
{
    MenuServices* services = MenuServices::Instance();
    // With no services registered, an empty string is returned.
    return services != nullptr ? services->TakeTypedText() : std::string();
}

// Key codes (set-1 scan codes) of the keys that type, as inclusive ranges.
constexpr struct {
    int first;
    int last;
} kTypingKeys[] = {
    {0x02, 0x0E}, // 1 ... 0, minus, equals, Backspace
    {0x10, 0x1B}, // Q ... P and the brackets
    {0x1E, 0x29}, // A ... L, semicolon, apostrophe, grave
    {0x2A, 0x36}, // left Shift, backslash, Z ... M, comma, full stop, slash, right Shift
    {0x37, 0x37}, // keypad *
    {0x39, 0x39}, // Space
    {0x47, 0x53}, // keypad digits, minus, plus and point
    {0x56, 0x56}, // the key left of Z on international keyboards
    {0x73, 0x73}, // Ro / ABNT C1
    {0x7D, 0x7D}, // Yen
    {0x8D, 0x8D}, // keypad =
    {0xB3, 0xB3}, // keypad comma
    {0xB5, 0xB5}, // keypad /
};

} // namespace

bool MenuTextBox::TakesKey(int keyCode)
{
    // A key is taken when it lies inside any range, both ends included.
    return std::any_of(std::begin(kTypingKeys), std::end(kTypingKeys), [keyCode](const auto& r) {
        return keyCode >= r.first && keyCode <= r.last;
    });
}

MenuTextBox::~MenuTextBox()
{
    // Another box may be editing by now: its flag is not ours to clear.
    if (editing_) {
        SetTextEntry(false);
    }
    // The cache reference is released only while the graphics object that acquired it is still the
    // current one; otherwise nothing is released.
    if (backPicture_ != nullptr && graphics_ != nullptr && XGraphics::Instance() == graphics_) {
        graphics_->GetTextureCache().ReleaseByName(backPicturePath_);
    }
}

bool MenuTextBox::Init(const XXMLNode& element, Menu* menu)
{
    try {
        // The base Init reports an out-of-range placement as false; missing keys throw and are
        // caught below.
        if (!MenuObject::Init(element, menu))
            return false;
        ReadKeys(element, menu);
    } catch (const XMLError& error) {
        XLogManager::Instance()->Log(1, error.GetErrorText());
        return false;
    }
    return true;
}

void MenuTextBox::ReadKeys(const XXMLNode& element, Menu* menu)
{
    text_ = element.GetChild("text")->text;
    int colorKey = 0;
    const bool keyed = element.HasChild("ck");
    if (keyed) {
        // "ck" is read as hexadecimal and becomes the back picture's colour key; without it the
        // picture is acquired unkeyed with key 0.
        colorKey = static_cast<int>(HexStringToInt(element.GetChild("ck")->text));
    }
    const std::string back = element.GetChild("backimage")->text;
    // An empty backimage means no back picture, and Draw then also skips the scroll buttons.
    if (!back.empty()) {
        backPicturePath_ = ResourcePath(back);
        if (graphics_ != nullptr) {
            backPicture_ = graphics_->GetTextureCache().Acquire(backPicturePath_, keyed, colorKey);
        }
    }
    const std::string fontName = element.GetChild("font")->text;
    XLogManager::Instance()->Log(100, "Loading font");
    // No menu or an empty font name leaves the font null, and Draw then shows no text.
    font_ = menu != nullptr && !fontName.empty() ? menu->GetFont(fontName) : nullptr;
    XLogManager::Instance()->Log(100, "Finished loading font");
    if (element.HasChild("textrect")) {
        const XRect r = element.GetChild("textrect")->GetRect();
        // textrect is relative to the box: (5, 4, 100, 20) in a box at (110, 70) becomes (115, 74,
        // 100, 20).
        textRect_ = XRect(r.x + rect_.x, r.y + rect_.y, r.w, r.h);
    } else {
        textRect_ = XRect(rect_.x, rect_.y, rect_.w, rect_.h);
    }
    if (element.HasChild("highlightcolor")) {
        highlightColor_.SetFromHexString(element.GetChild("highlightcolor")->text);
        // The highlight covers the text rectangle as it stands now, before the vertical shifts
        // below.
        highlightRect_ = textRect_;
        highlightGiven_ = true;
    }
    if (element.HasChild("maxlength")) {
        // A negative length becomes 0, which means no limit.
        maxLength_ = std::max(0, StringToInt(element.GetChild("maxlength")->text));
    }
    if (element.HasChild("multiline")) {
        // Only the value 1 turns wrapping on.
        multiLine_ = StringToInt(element.GetChild("multiline")->text) == 1;
    }
    if (multiLine_) {
        wrapWidth_ = textRect_.w;
        lineHeight_ = font_ != nullptr ? font_->GetCellSize() : 0;
        // Text starts half a line down: with a 16-pixel line and a rectangle 100 high it starts 8
        // lower and 6 lines fit.
        textRect_.y += lineHeight_ / 2;
        // A font without a picture has no line height: nothing fits rather than a division by 0.
        visibleLines_ = lineHeight_ > 0 ? textRect_.h / lineHeight_ : 0;
        CountLines();
        if (element.HasChild("sprite")) {
            scrollSprite_ = std::make_unique<XSprite>(*element.GetChild("sprite"), "resources/");
            const XPoint top = element.GetChild("topbuttonpos")->GetPoint();
            const XPoint bottom = element.GetChild("bottombuttonpos")->GetPoint();
            // Button positions come relative to the box and are stored in screen pixels; each
            // button's hit rectangle is one sprite frame in size.
            upPosition_ = XPoint{top.x + rect_.x, top.y + rect_.y};
            downPosition_ = XPoint{bottom.x + rect_.x, bottom.y + rect_.y};
            const int w = scrollSprite_->GetFrameWidth();
            const int h = scrollSprite_->GetFrameHeight();
            upRect_ = XRect(upPosition_.x, upPosition_.y, w, h);
            downRect_ = XRect(downPosition_.x, downPosition_.y, w, h);
        }
    } else {
        // Single-line text moves down half the rectangle's height, 10 for a rectangle 20 high.
        textRect_.y += textRect_.h / 2;
    }
    if (element.HasChild("align") && element.GetChild("align")->text == "center") {
        alignment_ = 1;
        // Re-applies the text so the centre offset is computed now that the font and rectangle are
        // known; this also cuts it to maxlength.
        SetText(text_);
    }
    readOnly_ = StringToInt(element.GetChild("readonly")->text) != 0;
    // A read-only box is disabled as well.
    enabled_ = !readOnly_;
}

void MenuTextBox::SetText(const std::string& text)
{
    text_ = text;
    // Example: maxLength 8 turns "abcdefghij" into "abcdefgh".
    if (maxLength_ > 0 && static_cast<int>(text_.size()) > maxLength_) {
        text_.resize(static_cast<std::size_t>(maxLength_));
    }
    Recentre();
    if (multiLine_) {
        CountLines();
    }
}

void MenuTextBox::Recentre()
{
    textOffset_ = 0;
    if (alignment_ == 1 && font_ != nullptr) {
        // Example: a rectangle 200 wide and text 120 wide give 40; text wider than the rectangle
        // gives 0 rather than a negative offset.
        textOffset_ = std::max(0, (textRect_.w - font_->GetTextWidth(text_)) / 2);
    }
}

void MenuTextBox::BeginEdit()
{
    if (readOnly_) {
        return;
    }
    editing_ = true;
    // The next Update empties the typed-text buffer before any typing is read, so keys pressed
    // before editing began are lost.
    discardPending_ = true;
    SetTextEntry(true);
}

bool MenuTextBox::OnClick(const XPoint& point)
{
    if (multiLine_) {
        if (upRect_.Contains(point)) {
            if (firstVisibleLine_ > 0 && visibleLines_ > 0) {
                firstVisibleLine_ = std::max(0, firstVisibleLine_ - (visibleLines_ - 1));
            }
            return true;
        }
        if (downRect_.Contains(point)) {
            PageDown();
            return true;
        }
        return false;
    }
    // A hit starts editing without discarding earlier input, unlike BeginEdit; a single-line box
    // returns true even on a miss.
    if (HitTest(point) && !readOnly_) {
        editing_ = true;
        SetTextEntry(true);
    }
    return true;
}

bool MenuTextBox::ScrollDown()
{
    if (visibleLines_ > 0) {
        firstVisibleLine_ =
            std::max(0, std::min(firstVisibleLine_ + 1, lineCount_ - visibleLines_));
    }
    return true;
}

bool MenuTextBox::PageDown()
{
    const int last = lineCount_ - visibleLines_;
    // A box in which no line fits (no font) has nothing to page through.
    if (visibleLines_ <= 0 || firstVisibleLine_ == last || lineCount_ < visibleLines_) {
        return false;
    }
    // The same overlap as paging up: from 0 with 6 visible it moves to 5, and never past the last
    // page's first line.
    firstVisibleLine_ = std::min(firstVisibleLine_ + visibleLines_ - 1, last);
    return true;
}

void MenuTextBox::CountLines()
{
    // Starts at 1 and gains one per non-negative measurement; a null font leaves 1.
    lineCount_ = 1;
    if (font_ == nullptr) {
        return;
    }
    const XRect wrap(0, 0, wrapWidth_, lineHeight_);
    std::string line;
    std::size_t start = 0;
    // Each call consumes at least one character, so the text bounds the walk.
    for (std::size_t guard = 0; guard <= text_.size(); ++guard) {
        const int next =
            font_->MeasureWrappedLine(line, wrap, std::string_view(text_).substr(start));
        // A negative result ends counting with the lines found so far.
        if (next < 0) {
            return;
        }
        start += static_cast<std::size_t>(next);
        ++lineCount_;
    }
}

void MenuTextBox::SetFocus(bool focused)
{
    XLogManager::Instance()->Log(1, std::string("Setting focus to textbox: ") +
                                        (focused ? "true" : "false"));
    // A read-only box never calls the base, so its focus flag stays false and its highlight and
    // caret never show.
    if (readOnly_) {
        return;
    }
    MenuObject::SetFocus(focused);
    if (!focused) {
        // Only the editing box clears the flag, as in the destructor.
        if (editing_) {
            SetTextEntry(false);
        }
        editing_ = false;
    }
}

bool MenuTextBox::Update()
{
    // Runs before the focus check, so the discard happens even if the box lost the focus since
    // BeginEdit.
    if (discardPending_) {
        TakeTypedText();
        discardPending_ = false;
    }
    if (multiLine_ && menu_ != nullptr) {
        // Hover values 0 or 1 are the frame offsets Draw adds for each button.
        upHovered_ = upRect_.Contains(menu_->GetCursorPosition()) ? 1 : 0;
        downHovered_ = downRect_.Contains(menu_->GetCursorPosition()) ? 1 : 0;
    }
    if (focused_ && !readOnly_) {
        if (editing_) {
            TakeTyping();
        }
        // Recentred every frame while focused, since typing changes the text width.
        Recentre();
    }
    return true;
}

void MenuTextBox::TakeTyping()
{
    const std::string typed = TakeTypedText();
    for (const char c : typed) {
        switch (c) {
        // 8 is Backspace, which removes the last byte; on empty text it does nothing.
        case 8:
            if (!text_.empty()) {
                text_.pop_back();
            }
            break;
        // Line feed and carriage return are kept only in a multi-line box and within the length
        // limit; a single-line box drops them.
        case 10:
        case 13:
            if (multiLine_ && (maxLength_ == 0 || static_cast<int>(text_.size()) < maxLength_)) {
                text_.push_back(c);
            }
            break;
        // Tab moves the focus on in a single-line box and is never typed; a multi-line box drops
        // it.
        case 9:
            if (!multiLine_ && menu_ != nullptr) {
                menu_->FocusNext();
            }
            break;
        default:
            // Other characters are appended until the maximum length is reached; 0 means no limit.
            if (maxLength_ == 0 || static_cast<int>(text_.size()) < maxLength_) {
                text_.push_back(c);
            }
            break;
        }
    }
}

void MenuTextBox::Draw()
{
    if (!visible_) {
        return;
    }
    if (backPicture_ != nullptr) {
        // The back picture is drawn whole at the box's top-left corner.
        backPicture_->Draw(
            XPictureRegion{0, 0, backPicture_->GetWidth(), backPicture_->GetHeight()},
            XPoint{rect_.x, rect_.y});
        if (multiLine_ && scrollSprite_ != nullptr) {
            // Frames 0 and 1 are the up button plain and hovered, 2 and 3 the down button.
            scrollSprite_->DrawFrame(upPosition_, upHovered_);
            scrollSprite_->DrawFrame(downPosition_, 2 + downHovered_);
        }
    }
    if (focused_ && highlightGiven_ && graphics_ != nullptr) {
        graphics_->FillRect(highlightRect_, highlightColor_);
    }
    if (font_ == nullptr) {
        return;
    }
    const bool withCaret = focused_ && !readOnly_ && editing_;
    // The underscore caret is added to the shown copy only, never to the stored text.
    const std::string shown = withCaret ? text_ + "_" : text_;
    if (!multiLine_) {
        XRect r = textRect_;
        if (textOffset_ > 0) {
            r.x += textOffset_;
        }
        font_->DrawInRect(r, shown, false);
        return;
    }
    XRect r(textRect_.x, textRect_.y, wrapWidth_, lineHeight_);
    // While editing, lines are drawn from the top whatever the scroll position; otherwise the
    // lines above the first visible one are only measured, to find where the shown text starts.
    const int skip = withCaret ? 0 : firstVisibleLine_;
    std::string line;
    std::size_t start = 0;
    int index = 0;
    int drawn = 0;
    while (start <= shown.size() && drawn < visibleLines_) {
        const std::string_view rest = std::string_view(shown).substr(start);
        const int next = index < skip
                             ? font_->MeasureWrappedLine(line, r, rest)
                             : font_->DrawWrappedLine(r, rest, !withCaret && alignment_ == 1);
        if (index >= skip) {
            r.y += lineHeight_;
            ++drawn;
        }
        ++index;
        if (next < 0) {
            return;
        }
        // At least one character is passed each turn, so a zero result cannot repeat the same
        // place; the loop ends after the visible lines are drawn or when the font reports the end.
        start += static_cast<std::size_t>(std::max(next, 1));
    }
}

void MenuTextBox::MoveParts(const XPoint& delta)
{
    // Every part kept in screen pixels moves with the box, including the rectangles a single-line
    // box leaves unused.
    for (XRect* r : {&textRect_, &highlightRect_, &upRect_, &downRect_}) {
        r->x += delta.x;
        r->y += delta.y;
    }
    for (XPoint* p : {&upPosition_, &downPosition_}) {
        p->x += delta.x;
        p->y += delta.y;
    }
}

void MenuTextBox::SetPosition(const XPoint& point)
{
    // The delta is taken before the base moves the corner, since it needs the old position.
    const XPoint delta{point.x - rect_.x, point.y - rect_.y};
    MenuObject::SetPosition(point);
    MoveParts(delta);
}

void MenuTextBox::MoveBy(const XPoint& delta)
{
    MenuObject::MoveBy(delta);
    MoveParts(delta);
}
