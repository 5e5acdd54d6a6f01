// Screen behaviours and their registry: each handler is one long-lived object registered under
// the name a menu file gives in "menuhandler"; the first registration of a name wins. Handlers
// are registered by an explicit call of the program, never by static initialisers, so a linker
// cannot drop one.
#pragma once

#include <map>
#include <string>

class Menu;
class XInputMgr;

class MenuHandler {
public:
    explicit MenuHandler(std::string name) : name_(std::move(name)) {}
    virtual ~MenuHandler() = default;
    MenuHandler(const MenuHandler&) = delete;
    MenuHandler& operator=(const MenuHandler&) = delete;

    // Once per frame by Menu::Update after the controls. False: the screen changed, the pop-up
    // closed or play started; the menu may already be retired and nothing more of it is drawn.
    virtual bool Update(Menu* menu) = 0;
    // At the end of Menu::Init, each time a menu naming this handler is built; false fails the
    // menu. May throw XMLError, which fails the menu too.
    virtual bool Init(Menu* menu) = 0;
    // By Menu::Draw after the back picture, before the controls.
    virtual void PreDraw(Menu* /*menu*/) {}
    // By Menu::Draw after the controls.
    virtual void PostDraw(Menu* /*menu*/) {}

    // MenuHandlerRegistry::Register(this).
    void Register();
    const std::string& GetName() const { return name_; }

protected:
    XInputMgr* input_ = nullptr; // stored by the concrete Init
    std::string name_;
};

class MenuHandlerRegistry {
public:
    // Keeps the first handler of a name; later ones are ignored.
    static void Register(MenuHandler* handler);
    // nullptr when the name was never registered; a lookup changes nothing.
    static MenuHandler* Find(const std::string& name);
    static std::size_t Size() { return Map().size(); }

private:
    static std::map<std::string, MenuHandler*>& Map();
};

// The button test of every handler: the control must be the menu's focused name; then the
// keyboard accept activates it wherever the cursor is, the mouse accept only with the cursor
// over it. The control's focus flag is not consulted.
bool IsActivated(const std::string& controlName, Menu* menu, bool accept, bool mouseAccept);
