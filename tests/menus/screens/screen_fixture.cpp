/*
 * Builds the screens' test bench and drives menus through it. The constructor first gives the
 * backend one scripted device state per requested kind. It then hands the backend to a new input
 * manager, makes the devices in the same order and binds the menu actions. Last, it installs the
 * fake services as the menu services instance, and the destructor puts back the previous one.
 * Hold, Press and Click write straight into the device states the backend shares with states_, and
 * Frame polls so the input manager sees them before the menu's update runs. So states_ must be
 * filled before backend_ is moved, and each state must change before the frame meant to see it.
 */
#include "screen_fixture.h"

#include "MainMenuHandler.h"
#include "Quellbay.h"
#include "XLogManager.h"

ScreenTest::ScreenTest(const std::vector<int>& kinds)
    : backend_(std::make_unique<FakeInputBackend>()), kinds_(kinds)
{
    RegisterMenuScreens();
    XLogManager::Shutdown();
    XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
    XLogManager::Instance()->SetLevel(100);
    // Counted per kind, so kinds must stay below 5. Each name is numbered within its kind from 1:
    // {keyboard, mouse, keyboard} gives "Keyboard 1", "Mouse 1", "Keyboard 2". Every kind that is
    // neither keyboard nor mouse is named "Pad".
    int counts[5] = {};
    for (const int kind : kinds) {
        const char* base = kind == kInputTypeKeyboard ? "Keyboard"
                           : kind == kInputTypeMouse  ? "Mouse"
                                                      : "Pad";
        // states_ follows kinds_ index for index; Hold and Click find a device's state by that
        // pairing.
        states_.push_back(
            backend_->Add(kind, base + std::string(" ") + std::to_string(++counts[kind])));
    }
    graphics_ = std::make_unique<XGraphics>();
    graphics_->InitHeadless(640, 480);
    // From here backend_ is empty, and the device states are reached only through states_.
    input_ = std::make_unique<XInputMgr>(std::move(backend_), 50);
    // A second count per kind, so each device's index is its place among the made devices of its
    // kind: the second keyboard is index 1, as Device takes it.
    int made[5] = {};
    for (const int kind : kinds) {
        input_->CreateDevice(kind, made[kind]++);
    }
    // Actions are bound to device 0 of each kind, and only when one was made; without a keyboard,
    // Press triggers no bound action.
    if (made[kInputTypeKeyboard] > 0) {
        input_->Bind(10, kInputTypeKeyboard, 0, kKeyUp, "up", true);
        input_->Bind(11, kInputTypeKeyboard, 0, kKeyDown, "down", true);
        input_->Bind(12, kInputTypeKeyboard, 0, kKeyEnter, "accept", true);
    }
    if (made[kInputTypeMouse] > 0) {
        input_->Bind(13, kInputTypeMouse, 0, 12, "click", true);
    }
    services_.graphics = graphics_.get();
    services_.input = input_.get();
    // The instance set before this test is kept so the destructor can put it back.
    previous_ = MenuServices::SetInstance(&services_);
}

ScreenTest::~ScreenTest()
{
    // Runs before the members are destroyed, so services_ is no longer the instance by the time it
    // goes.
    MenuServices::SetInstance(previous_);
    XLogManager::Shutdown();
}

std::unique_ptr<Menu> ScreenTest::Load(const std::string& file)
{
    auto menu = std::make_unique<Menu>();
    // On a failed load the menu is destroyed here and the caller gets nullptr.
    return menu->Load(file) ? std::move(menu) : nullptr;
}

void ScreenTest::Hold(const std::vector<int>& codes)
{
    // Every keyboard is released first, so keys held on any keyboard by an earlier call are up
    // again.
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i] == kInputTypeKeyboard) {
            states_[i]->keys.fill(0);
        }
    }
    // Only the first keyboard gets the keys, which is the one the actions are bound to; with an
    // empty list, or no keyboard, nothing is held.
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i] == kInputTypeKeyboard) {
            for (const int code : codes) {
                states_[i]->keys[static_cast<std::size_t>(code)] = 0x80;
            }
            break;
        }
    }
}

bool ScreenTest::Frame(Menu& menu)
{
    input_->PollAll();
    return menu.Update();
}

bool ScreenTest::Press(Menu& menu, const std::vector<int>& codes)
{
    // The release is written before the second frame, so that frame sees every key up. When the
    // first frame's verdict is false, the second frame is skipped and false returned.
    Hold(codes);
    const bool result = Frame(menu);
    Hold({});
    if (!result) {
        return false;
    }
    return Frame(menu);
}

bool ScreenTest::Click(Menu& menu, const XPoint& point)
{
    std::shared_ptr<FakeDeviceState> mouse;
    // The first mouse in making order is the one that clicks.
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i] == kInputTypeMouse) {
            mouse = states_[i];
            break;
        }
    }
    // The cursor is placed on the menu directly, not through the mouse's state; only the button
    // goes through the device, with the same 0x80 mark Hold uses for keys.
    menu.SetCursorPosition(point);
    mouse->mouse.buttons[0] = 0x80;
    const bool result = Frame(menu);
    mouse->mouse.buttons[0] = 0;
    if (!result) {
        return false;
    }
    return Frame(menu);
}

XInputDevice* ScreenTest::Device(int kind, int index) const
{
    return input_->GetDevice(kind, index);
}

std::string ScreenTest::UserFolder()
{
    return Quellbay::PlayerDataFolder();
}

std::string ScreenTest::LogText() const
{
    // The text of the log's file, which the screen tests add to their failure messages when a
    // screen does not load.
    return testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
}
