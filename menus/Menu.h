// One menu screen read from a ".mnu" file: position, back picture, cursor, controls by name,
// free "custom" data, a per-menu font cache and the handler that gives it behaviour. Controls
// update in name order but draw in document order; the menu knows nothing of what they do.
#pragma once

#include "XPoint.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MenuHandler;
class MenuObject;
class XFont;
class XGraphics;
class XInputMgr;
class XPicture;
class XSprite;
class XXMLNode;

class Menu {
public:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;
    // Input actions of the menu control profile that the menu itself reads.
    static constexpr int kActionXAxis = 16;
    static constexpr int kActionYAxis = 17;

    Menu();
    // Deletes the cursor, the controls and the fonts; releases the back picture.
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Parses "resources/" + file and initialises from its root; false when it does not parse
    // or Init fails.
    bool Load(const std::string& file);
    // Fills the menu from a menu document's root. False on a missing required item (logged
    // with the XML error text), an XML error from the handler's Init, or a handler that is not
    // registered or whose Init fails.
    bool Init(const XXMLNode& root);
    // One frame: cursor, focus under a moved cursor, every control's Update, then the handler's
    // verdict (true without a handler). After false the caller touches this menu no more.
    bool Update();
    // Back picture, handler pre-draw, visible controls, handler post-draw, footer, cursor.
    void Draw();

    // With an empty name the focused control loses its flag and the focused name stays.
    void SetFocus(const std::string& name);
    void FocusFirst();
    void FocusNext();
    void FocusPrevious();

    // nullptr when no control bears the name; the menu does not change.
    MenuObject* GetControl(const std::string& name) const;
    // The font "resources/" + name, loaded on the first request and kept for the menu's life.
    XFont* GetFont(const std::string& name);
    // "" when the key is not defined.
    std::string GetCustom(const std::string& key) const;
    void HideAllControls();
    // Shows the back picture again, loading it (without colour key) when none is held.
    void LoadBackImage();
    std::string GetFileName() const { return fileName_; }
    void SetBackTarget(const std::string& file) { backTarget_ = file; }
    const std::string& GetBackTarget() const { return backTarget_; }

    const std::string& GetName() const { return name_; }
    const XPoint& GetPosition() const { return position_; }
    const XPoint& GetSize() const { return size_; }
    const XPoint& GetCursorPosition() const { return cursor_; }
    // Kept inside the screen.
    void SetCursorPosition(const XPoint& point);
    bool HasCursor() const { return cursorSprite_ != nullptr; }
    const std::string& GetFocusedName() const { return focusedName_; }
    MenuHandler* GetHandler() const { return handler_; }
    XPicture* GetBackPicture() const { return backPicture_; }
    // Gives the back picture back to the texture cache and stops drawing it.
    void ReleaseBackImage();
    bool GetDrawBackImage() const { return drawBackImage_; }
    unsigned GetBackColor() const { return backColor_; }
    bool IsFooterSuppressed() const { return footerSuppressed_; }
    // Controls in document order.
    const std::vector<std::string>& GetControlNames() const { return controlNames_; }
    XGraphics* GetGraphics() const { return graphics_; }
    XInputMgr* GetInput() const { return input_; }

private:
    bool ReadItems(const XXMLNode& root);
    void ReadControls(const XXMLNode& objects);
    void ReadCustom(const XXMLNode& custom);
    void WalkFocus(int step);
    bool IsFocusable(const std::string& name) const;
    int ActionValue(int id) const;

    XGraphics* graphics_ = nullptr;
    XInputMgr* input_ = nullptr;
    XPoint position_;
    XPoint size_;
    unsigned backColor_ = 0;
    XPicture* backPicture_ = nullptr; // one texture-cache reference while set
    std::string backPictureFile_;
    bool drawBackImage_ = true;
    std::string name_;
    std::map<std::string, std::unique_ptr<MenuObject>> controlsByName_;
    std::unique_ptr<XSprite> cursorSprite_;
    XPoint cursor_;
    std::string focusedName_;
    MenuHandler* handler_ = nullptr;
    std::string backTarget_;
    std::string fileName_;
    std::vector<std::string> controlNames_;
    std::vector<MenuObject*> controls_; // document order; owned through the map
    unsigned backColorKey_ = 0;         // 0xRRGGBB
    bool backColorKeyGiven_ = false;
    bool footerSuppressed_ = false;
    std::map<std::string, std::string> custom_;
    std::map<std::string, std::unique_ptr<XFont>> fonts_;
};
