// Feeds arbitrary .mnu files to the menu reader, with the handler the file names registered as a
// passive one. A menu that loads must survive its frames: focus walking, updates and drawing
// over headless graphics.
#include "Menu.h"
#include "MenuHandler.h"
#include "MenuServices.h"
#include "XInputMgr.h"
#include "quellbay_root.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Answers the menu's requests for a headless run: graphics come from the scratch root, playing a
// song always reports success, typed text is always "ab" so text entry gets input, and there is no
// menu manager.
class Services final : public MenuServices {
public:
    XGraphics* GetGraphics() override { return fuzzroot::Graphics(); }
    XInputMgr* GetInput() override { return &input; }
    MenuManager* GetMenuManager() override { return nullptr; }
    bool GetShowFrameRate() const override { return true; }
    void SetTextEntry(bool on) override { textEntry = on; }
    bool GetTextEntry() const override { return textEntry; }
    std::string TakeTypedText() override { return "ab"; }
    bool PlaySong(const std::string&, bool) override { return true; }
    // Retired menus are kept, not destroyed, for as long as the static instance made in
    // LLVMFuzzerInitialize lives.
    void RetireMenu(std::unique_ptr<Menu> menu) override { retired.push_back(std::move(menu)); }

    XInputMgr input{50};
    bool textEntry = false;
    std::vector<std::unique_ptr<Menu>> retired;
};

// Init and Update always succeed, so a menu that names this handler runs on its own items alone.
class PassiveHandler final : public MenuHandler {
public:
    explicit PassiveHandler(std::string name) : MenuHandler(std::move(name)) {}
    bool Init(Menu*) override { return true; }
    bool Update(Menu*) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Prepare runs first, so the scratch root and headless graphics exist before any menu asks for
    // them.
    fuzzroot::Prepare();
    static Services services;
    MenuServices::SetInstance(&services);
    // The array is static, so the handlers stay registered for every later run.
    static PassiveHandler handlers[] = {PassiveHandler("fuzzhandler"),
                                        PassiveHandler("pausemenuhandler"),
                                        PassiveHandler("mainmenuhandler")};
    for (PassiveHandler& handler : handlers)
        handler.Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::WriteResource("fuzz.mnu",
                            std::string_view(reinterpret_cast<const char*>(data), size));
    Menu menu;
    if (!menu.Load("fuzz.mnu"))
        return 0;
    // Focus moves forward once before each update, and the loop ends as soon as an update returns
    // false; afterwards, one step backward and a lookup of "x" exercise reverse focus and custom
    // values.
    menu.FocusFirst();
    for (int frame = 0; frame < 3; ++frame) {
        menu.FocusNext();
        if (!menu.Update())
            break;
        menu.Draw();
    }
    menu.FocusPrevious();
    (void)menu.GetCustom("x");
    return 0;
}
