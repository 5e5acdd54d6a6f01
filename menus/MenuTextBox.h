// The text box: a label, a single-line entry field fed from the application's typed-text
// buffer, or a word-wrapped multi-line text with scroll buttons. Only the box that is editing
// owns the application's text-entry flag, and only BeginEdit throws pending input away.
#pragma once

#include "MenuObject.h"
#include "XColor.h"

#include <memory>
#include <string>

class XFont;
class XPicture;
class XSprite;

class MenuTextBox : public MenuObject {
public:
    MenuTextBox() = default;
    // Clears the text-entry flag only when this box is the one editing.
    ~MenuTextBox() override;

    bool Init(const XXMLNode& element, Menu* menu) override;
    // Typing while focused and editing; scroll-button hover of a multi-line box.
    bool Update() override;
    void Draw() override;
    // A read-only box only logs. Losing the focus ends editing and text entry.
    void SetFocus(bool focused) override;
    void SetPosition(const XPoint& point) override;
    void MoveBy(const XPoint& delta) override;

    // Cut to the maximum length; re-centres and recounts; the scroll position stays.
    void SetText(const std::string& text);
    std::string GetText() const { return text_; }
    // Starts editing and discards what was typed before.
    void BeginEdit();
    bool OnClick(const XPoint& point);
    // Whether a box that edits takes this keyboard key (a key code of the controls file) as
    // typing: the keys that type a character on any layout (letters, digits, punctuation, Space,
    // the keypad's digits and signs, which type with Num Lock on), Backspace, and the Shift keys
    // that choose a key's capital. While a box edits, no menu action fires for them.
    static bool TakesKey(int keyCode);
    bool ScrollDown();
    bool PageDown();
    void CountLines();

    bool IsEditing() const { return editing_; }
    bool IsReadOnly() const { return readOnly_; }
    bool IsMultiLine() const { return multiLine_; }
    int GetMaxLength() const { return maxLength_; }
    int GetLineCount() const { return lineCount_; }
    int GetVisibleLines() const { return visibleLines_; }
    int GetFirstVisibleLine() const { return firstVisibleLine_; }
    void SetFirstVisibleLine(int line) { firstVisibleLine_ = line; }
    int GetTextOffset() const { return textOffset_; }
    const XRect& GetTextRect() const { return textRect_; }

private:
    void ReadKeys(const XXMLNode& element, Menu* menu);
    void TakeTyping();
    void Recentre();
    void MoveParts(const XPoint& delta);

    XFont* font_ = nullptr;           // the menu's; not owned
    XPicture* backPicture_ = nullptr; // one texture-cache reference while set
    std::string backPicturePath_;
    std::string text_;
    bool readOnly_ = false;
    bool editing_ = false;
    bool discardPending_ = false;
    XRect textRect_; // screen pixels
    XColor highlightColor_;
    XRect highlightRect_;
    bool highlightGiven_ = false;
    int textOffset_ = 0; // x offset of a centred single line
    int alignment_ = 0;  // 1 = centred
    int maxLength_ = 0;  // 0 = no limit
    bool multiLine_ = false;
    int wrapWidth_ = 0;
    int lineHeight_ = 0; // pixels; 0 when the font has no picture
    int visibleLines_ = 0;
    int lineCount_ = 0;
    int firstVisibleLine_ = 0;
    std::unique_ptr<XSprite> scrollSprite_;
    int upHovered_ = 0;
    int downHovered_ = 0;
    XRect upRect_;
    XRect downRect_;
    XPoint upPosition_;
    XPoint downPosition_;
};
