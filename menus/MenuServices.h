// What the menus use of the application that runs them: its managers, its flags, typed text,
// music and the end-of-turn deletion. The application implements it; the menus never see the
// application class itself, so this library sits below the game.
#pragma once

#include <memory>
#include <string>

class Menu;
class MenuManager;
class XGraphics;
class XInputMgr;

class MenuServices {
public:
    virtual ~MenuServices() = default;

    // The services of the running application; nullptr when none is registered.
    static MenuServices* Instance() { return instance_; }
    // The application registers itself; tests register a fake. Returns the previous one.
    static MenuServices* SetInstance(MenuServices* services);

    virtual XGraphics* GetGraphics() = 0;
    virtual XInputMgr* GetInput() = 0;
    // The menu manager while it is the current state (menus draw its footer); else nullptr.
    virtual MenuManager* GetMenuManager() = 0;
    // The footer shows the frame rate only while set.
    virtual bool GetShowFrameRate() const = 0;
    // While on, typed characters are collected for TakeTypedText.
    virtual void SetTextEntry(bool on) = 0;
    virtual bool GetTextEntry() const = 0;
    // The characters typed since the last call, in order; the buffer is emptied.
    virtual std::string TakeTypedText() = 0;
    // Music on: opens "resources/" + file, and starts it with playNow. Music off: nothing.
    virtual bool PlaySong(const std::string& file, bool playNow) = 0;
    // A menu replaced while its own handler runs: kept alive until the end of the main-loop
    // turn, then deleted.
    virtual void RetireMenu(std::unique_ptr<Menu> menu) = 0;

private:
    static inline MenuServices* instance_ = nullptr;
};
