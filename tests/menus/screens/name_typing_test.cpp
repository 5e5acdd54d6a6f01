// Typing the players' names on the new-game screen over the shipped control bindings and over a
// player's own: every key that types goes to the name box only (the second keyboard's menu keys
// are letters), while the keys that type nothing keep their menu roles. A gamepad types nothing,
// so its menu controls act while a box edits, though their codes equal typing keys' codes.
#include "screen_fixture.h"

#include "KSystem.h"
#include "MenuTextBox.h"
#include "NewGameMenuHandler.h"
#include "Quellbay.h"
#include "ScreenInput.h"
#include "XControlProfile.h"

#include <cstdio>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

constexpr int kLeftShift = 0x2A;
constexpr int kBackspace = 0x0E;
constexpr int kEndKey = 0xCF;
constexpr int kKeypadEnter = 0x9C;

// One key press of a name: the key code, with Shift held or not, and the character the window
// reports for it.
struct NameStroke {
    int code;
    bool shift;
    char typed;
};

// The US layout, each row from its first key code: the plain and the shifted characters.
// The characters in onKeypad are typed on the keypad (Num Lock on).
NameStroke StrokeFor(char c, const std::string& onKeypad)
{
    const std::string keypad = "789-456+1230.";
    if (onKeypad.find(c) != std::string::npos && keypad.find(c) != std::string::npos) {
        return {0x47 + static_cast<int>(keypad.find(c)), false, c};
    }
    if (c == ' ') {
        return {0x39, false, c};
    }
    const struct {
        int first;
        std::string plain;
        std::string shifted;
    } rows[] = {{0x02, "1234567890-=", "!@#$%^&*()_+"},
                {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
                {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
                {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"}};
    for (const auto& row : rows) {
        if (const std::size_t at = row.plain.find(c); at != std::string::npos) {
            return {row.first + static_cast<int>(at), false, c};
        }
        if (const std::size_t at = row.shifted.find(c); at != std::string::npos) {
            return {row.first + static_cast<int>(at), true, c};
        }
    }
    ADD_FAILURE() << "no key types '" << c << "'";
    return {0, false, c};
}

class NameTypingScreen : public ScreenTest {
protected:
    // Two keyboard instances as the program offers them, a mouse and the two joysticks that
    // show both players' boxes.
    NameTypingScreen()
        : ScreenTest({K, K, M, J, J}),
          handler_(HandlerNamed<NewGameMenuHandler>(NewGameMenuHandler::kName)),
          controls_(input_.get(), "menu", "resources/controls.xml")
    {
        handler_.SetDeviceLookup([this](const std::string& name) -> XInputDevice* {
            return name == "keyboard" ? Device(K) : name == "joy1" ? Device(J) : nullptr;
        });
        previousOpen_ = KSystem::SetOpenDocumentHook([this](const std::string& target, bool) {
            opened_.push_back(target);
            return true;
        });
        // The menu actions as the program binds them.
        for (const auto& [id, name] : Quellbay::kMenuActions) {
            controls_.AddAction(id, name);
        }
    }
    ~NameTypingScreen() override
    {
        menu_.reset();
        KSystem::SetOpenDocumentHook(previousOpen_);
        handler_.SetDeviceLookup(nullptr);
    }

    // The player's copy of the controls: the shipped file with the second keyboard's three
    // menu keys moved.
    void RebindSecondKeyboard(int up, int down, int accept) const
    {
        std::string text = testfiles::Read(fs::path(QUELLBAY_STAGE_DIR) / "resources/controls.xml");
        for (const auto& [action, code] : {std::pair{"menu_up\" trigger=\"17\"", up},
                                           {"menu_down\" trigger=\"25\"", down},
                                           {"menu_accept\" trigger=\"16\"", accept}}) {
            const std::string shipped = std::string("action=\"") + action;
            const std::size_t at = text.find(shipped);
            ASSERT_NE(at, std::string::npos) << action;
            char trigger[3];
            std::snprintf(trigger, sizeof trigger, "%02X", code);
            const std::size_t quote = shipped.rfind("=\"") + 2;
            text.replace(at + quote, 2, trigger);
        }
        fs::create_directories(controls_.UserPath().parent_path());
        ASSERT_TRUE(testfiles::Write(controls_.UserPath(), text));
    }

    // Binds the menu actions as the program does, then shows the screen.
    void Open()
    {
        controls_.Activate();
        ASSERT_TRUE(input_->GetAction(ScreenInput::kMenuUp)->GetBindings().size() >= 2)
            << "both keyboards carry the menu keys";
        menu_ = Load("newgame.mnu");
        ASSERT_NE(menu_, nullptr);
    }

    // Holds the keys on every keyboard instance: they all read SDL's one keyboard.
    void HoldEverywhere(const std::vector<int>& codes)
    {
        for (std::size_t i = 0; i < kinds_.size(); ++i) {
            if (kinds_[i] == K) {
                states_[i]->keys.fill(0);
                for (const int code : codes) {
                    states_[i]->keys[static_cast<std::size_t>(code)] = kHeld;
                }
            }
        }
    }
    void Stroke(const NameStroke& stroke)
    {
        if (stroke.shift) {
            HoldEverywhere({kLeftShift});
            Frame(*menu_);
            HoldEverywhere({kLeftShift, stroke.code});
        } else {
            HoldEverywhere({stroke.code});
        }
        services_.typed.push_back(stroke.typed);
        Frame(*menu_);
        HoldEverywhere({});
        Frame(*menu_);
    }
    // Focus the box, start entry with Enter, erase what it holds and type the name.
    void TypeName(const std::string& box, const std::string& name, const std::string& onKeypad = "")
    {
        HoldEverywhere({});
        Frame(*menu_);
        menu_->SetFocus(box);
        HoldEverywhere({kKeyEnter});
        Frame(*menu_);
        HoldEverywhere({});
        Frame(*menu_);
        ASSERT_TRUE(Box(box).IsEditing()) << box;
        for (std::size_t i = Box(box).GetText().size(); i > 0; --i) {
            Stroke({kBackspace, false, '\b'});
        }
        for (const char c : name) {
            Stroke(StrokeFor(c, onKeypad));
        }
    }
    MenuTextBox& Box(const std::string& name)
    {
        return *dynamic_cast<MenuTextBox*>(menu_->GetControl(name));
    }
    // The name went in whole, entry goes on in the box and nothing else happened.
    void ExpectTyped(const std::string& box, const std::string& name)
    {
        EXPECT_EQ(Box(box).GetText(), name) << box;
        EXPECT_EQ(menu_->GetFocusedName(), box) << name;
        EXPECT_TRUE(Box(box).IsEditing()) << name;
        EXPECT_TRUE(opened_.empty()) << name << " opened " << opened_.front();
    }
    // A key that types nothing still moves the focus on and ends the entry.
    void ExpectLeftWith(const std::string& box, int key)
    {
        HoldEverywhere({key});
        Frame(*menu_);
        HoldEverywhere({});
        Frame(*menu_);
        EXPECT_NE(menu_->GetFocusedName(), box) << std::hex << key;
        EXPECT_FALSE(Box(box).IsEditing());
        EXPECT_FALSE(services_.textEntry);
    }

    // The first gamepad's state: what the shipped menu bindings read from it.
    FakeDeviceState& Pad() { return *states_[3]; }
    // One frame with the pad's stick or buttons as set, one with the pad at rest.
    void PadPress(const std::function<void(XJoystickState&)>& set)
    {
        set(Pad().joystick);
        Frame(*menu_);
        Pad().joystick = XJoystickState{};
        Frame(*menu_);
    }

    NewGameMenuHandler& handler_;
    XControlProfile controls_;
    std::vector<std::string> opened_;
    KOpenDocumentHook previousOpen_;
    std::unique_ptr<Menu> menu_;
};

TEST_F(NameTypingScreen, ShippedBindingsEveryNameGoesInWhole)
{
    for (const char* box : {"txtbox_p1_playername", "txtbox_p2_playername"}) {
        for (const char* name :
             {"Mike", "Luiu", "Kim", "uiu", "abcdefghijklm", "nopqrstuvwxyz", "ABCDEFGHIJKLM",
              "NOPQRSTUVWXYZ", "0123456789", "Jo-Ann O'Neil", "J.R. Ikku_2"}) {
            ASSERT_NO_FATAL_FAILURE(Open());
            ASSERT_NO_FATAL_FAILURE(TypeName(box, name));
            ExpectTyped(box, name);
            ExpectLeftWith(box, kKeyDown);
        }
    }
}

TEST_F(NameTypingScreen, PlayerBindingsOnTypingKeysOnlyType)
{
    const struct {
        const char* what;
        int up, down, accept;
        const char* name;
        const char* onKeypad;
        int leave; // a key of the menu actions that types nothing
    } cases[] = {
        {"Shift, J and Space", kLeftShift, 0x24, 0x39, "Jo Jenkins", "", kKeyDown},
        {"keypad 8, digit 5, full stop", 0x48, 0x06, 0x34, "Unit 58.8", "8", kKeyDown},
        {"keypad minus, Backspace, keypad plus", 0x4A, kBackspace, 0x4E, "A-1+2", "-+", kKeyDown},
        {"Home, End and keypad Enter", 0xC7, kEndKey, kKeypadEnter, "Mike", "", kEndKey},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(RebindSecondKeyboard(c.up, c.down, c.accept));
        for (const char* box : {"txtbox_p1_playername", "txtbox_p2_playername"}) {
            SCOPED_TRACE(c.what);
            ASSERT_NO_FATAL_FAILURE(Open());
            ASSERT_NO_FATAL_FAILURE(TypeName(box, c.name, c.onKeypad));
            ExpectTyped(box, c.name);
            ExpectLeftWith(box, c.leave);
        }
    }
}

// The shipped gamepad controls: the stick's vertical axis (code 04), Accept (button 0, code 30)
// and Back (button 1, code 31).
void PadUp(XJoystickState& pad)
{
    pad.axes[1] = -1;
}
void PadDown(XJoystickState& pad)
{
    pad.axes[1] = 1;
}
void PadAccept(XJoystickState& pad)
{
    pad.buttons[0] = kHeld;
}
void PadBack(XJoystickState& pad)
{
    pad.buttons[1] = kHeld;
}

TEST_F(NameTypingScreen, GamepadMenuControlsReadWhileANameBoxEdits)
{
    const struct {
        const char* what;
        void (*press)(XJoystickState&);
        int axis;
        bool accept;
        bool back;
    } cases[] = {
        {"stick up", PadUp, -1, false, false},
        {"stick down", PadDown, 1, false, false},
        {"Accept", PadAccept, 0, true, false},
        {"Back", PadBack, 0, false, true},
    };
    for (const char* box : {"txtbox_p1_playername", "txtbox_p2_playername"}) {
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_NO_FATAL_FAILURE(TypeName(box, "Kim"));
        ASSERT_TRUE(services_.textEntry) << box;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(box) + ", " + c.what);
            c.press(Pad().joystick);
            input_->PollAll();
            const ScreenInput in(input_.get());
            const int back = ActionValue(input_.get(), ScreenInput::kMenuEsc);
            EXPECT_EQ(in.axis, c.axis);
            EXPECT_EQ(in.accept, c.accept);
            EXPECT_EQ(back != 0, c.back);
            // Released: the menu actions read once per press.
            Pad().joystick = XJoystickState{};
            input_->PollAll();
            const ScreenInput released(input_.get());
            EXPECT_EQ(ActionValue(input_.get(), ScreenInput::kMenuEsc), 0);
            EXPECT_EQ(released.axis, 0);
            EXPECT_FALSE(released.accept);
        }
        EXPECT_TRUE(services_.textEntry) << box;
    }
}

TEST_F(NameTypingScreen, GamepadLeavesANameBoxThatEditsAndPlaysOn)
{
    // From the box that edits, the stick moves the focus to the control named, and the pad's
    // Accept then acts on it: the named text changes, or the web site opens ("").
    const struct {
        const char* box;
        void (*move)(XJoystickState&);
        const char* reached;
        const char* changed;
    } cases[] = {
        {"txtbox_p1_playername", PadDown, "btn_p1_character_left", "p1_character_name"},
        {"txtbox_p1_playername", PadUp, "btn_website", ""},
        {"txtbox_p2_playername", PadDown, "btn_p2_character_left", "p2_character_name"},
        {"txtbox_p2_playername", PadUp, "btn_p1_controller_right", "txtbox_p1_controller"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " to " + c.reached);
        opened_.clear();
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_NO_FATAL_FAILURE(TypeName(c.box, "Kim"));
        ASSERT_TRUE(Box(c.box).IsEditing());
        PadPress(c.move);
        EXPECT_EQ(menu_->GetFocusedName(), c.reached);
        EXPECT_FALSE(Box(c.box).IsEditing());
        EXPECT_FALSE(services_.textEntry);
        const std::string before = *c.changed != '\0' ? Box(c.changed).GetText() : "";
        PadPress(PadAccept);
        if (*c.changed != '\0') {
            EXPECT_NE(Box(c.changed).GetText(), before);
        } else {
            EXPECT_EQ(opened_.size(), 1u);
        }
        // The pad's codes typed nothing into the name.
        EXPECT_EQ(Box(c.box).GetText(), "Kim");
    }
}

TEST_F(NameTypingScreen, ALetterHeldPastTheEndOfEntryStaysALetter)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::string box = "txtbox_p1_playername";
    ASSERT_NO_FATAL_FAILURE(TypeName(box, "M"));
    // "i" (the second keyboard's up) held down while Down leaves the box, then on its own.
    HoldEverywhere({0x17});
    services_.typed = "i";
    Frame(*menu_);
    HoldEverywhere({0x17, kKeyDown});
    Frame(*menu_);
    const std::string next = menu_->GetFocusedName();
    EXPECT_NE(next, box);
    HoldEverywhere({0x17});
    Frame(*menu_);
    Frame(*menu_);
    EXPECT_EQ(menu_->GetFocusedName(), next);
    EXPECT_EQ(Box(box).GetText(), "Mi");
}

} // namespace
