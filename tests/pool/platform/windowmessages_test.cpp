/*
 * Checks how TranslateEvent turns one SDL event into zero or more window messages, each with an
 * id, a wParam and an lParam. The helpers build a zeroed key event and collect the messages of a
 * single translation. The cases cover key codes, accelerators and synthesised characters, typed
 * text recoded to one byte per character, mouse positions packed and mapped through the letterbox,
 * the two ways a size change is handled, and user events passed on as network messages.
 * TranslateContext carries what the translation needs: whether the program is windowed, the back
 * buffer and window sizes, the user event type of network events and the device to mark for a
 * reset.
 */
#include "Cp1252.h"
#include "Device.h"
#include "WindowMessages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace platform;

namespace {

SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode)
{
    // Zeroing first leaves every field the test does not set, the modifiers included, at zero, so
    // only the key and the event type choose the result.
    SDL_Event event{};
    event.key.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    return event;
}

std::vector<WindowMessage> Translate(const SDL_Event& event, const TranslateContext& context = {})
{
    std::vector<WindowMessage> out;
    TranslateEvent(event, context, out);
    return out;
}

} // namespace

TEST(WindowMessages, KeysBecomeVirtualKeysWithAcceleratorsAndSynthesisedCharacters)
{
    // A key-down message carries 1 in the low 16 bits of its lParam.
    const std::intptr_t firstPress = 1;
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<std::uint32_t> ids;
        std::uintptr_t wParam; // of the first message
    };
    // Both shifts give 16 and both controls 17: the side is dropped. A lowercase q gives the
    // uppercase letter. F4 and F5 presses become a WM_COMMAND with their own wParam instead of a
    // key-down, yet an F5 release is still a plain WM_KEYUP with the key code. Return, backspace,
    // tab and escape add a WM_CHAR after the key-down, but only on the press.
    const Case cases[] = {
        {"left shift", Key(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), {WM_KEYDOWN}, 16},
        {"right shift", Key(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT), {WM_KEYDOWN}, 16},
        {"left ctrl", Key(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL), {WM_KEYDOWN}, 17},
        {"right ctrl up", Key(SDL_KEYUP, SDLK_RCTRL, SDL_SCANCODE_RCTRL), {WM_KEYUP}, 17},
        {"letter q", Key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q), {WM_KEYDOWN}, 'Q'},
        {"F1", Key(SDL_KEYDOWN, SDLK_F1, SDL_SCANCODE_F1), {WM_KEYDOWN}, 0x70},
        {"F4 press", Key(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4), {WM_COMMAND}, 40004},
        {"F5 press", Key(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5), {WM_COMMAND}, 40005},
        {"F5 release", Key(SDL_KEYUP, SDLK_F5, SDL_SCANCODE_F5), {WM_KEYUP}, 0x74},
        {"return", Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN), {WM_KEYDOWN, WM_CHAR}, 13},
        {"backspace",
         Key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
         {WM_KEYDOWN, WM_CHAR},
         8},
        {"tab", Key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB), {WM_KEYDOWN, WM_CHAR}, 9},
        {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), {WM_KEYDOWN, WM_CHAR}, 27},
        {"return release", Key(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN), {WM_KEYUP}, 13},
    };
    for (const Case& c : cases) {
        const std::vector<WindowMessage> out = Translate(c.event);
        ASSERT_EQ(out.size(), c.ids.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i].id, c.ids[i]) << c.what;
        EXPECT_EQ(out[0].wParam, c.wParam) << c.what;
        // A second message is only ever the synthesised character, and it carries the same value
        // as the key.
        if (out.size() == 2) {
            EXPECT_EQ(out[1].wParam, c.wParam) << c.what << ": the character";
        }
        if (out[0].id == WM_KEYDOWN) {
            EXPECT_EQ(out[0].lParam & 0xFFFF, firstPress) << c.what;
        }
    }
}

TEST(WindowMessages, TypedTextArrivesInWindows1252)
{
    struct Case {
        const char* utf8;
        std::vector<std::uintptr_t> chars;
    };
    const Case cases[] = {
        {"a", {'a'}},
        {"\xC3\xA9", {0xE9}},     // e acute
        {"\xE2\x82\xAC", {0x80}}, // euro sign
        {"\xE2\x80\x9C"
         "x",
         {0x93, 'x'}},        // left double quote, then x
        {"\xE4\xB8\xAD", {}}, // no byte for this character
        {"\xC3", {}},         // cut short
    };
    for (const Case& c : cases) {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        // The event is zeroed and at most size - 1 bytes are copied, so the text always ends in a
        // terminator.
        std::strncpy(event.text.text, c.utf8, sizeof event.text.text - 1);
        const std::vector<WindowMessage> out = Translate(event);
        // A character with no Windows-1252 byte gives no message at all, and neither does a
        // sequence cut short, so the count can fall below the number of characters typed.
        ASSERT_EQ(out.size(), c.chars.size()) << c.utf8;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].id, WM_CHAR);
            EXPECT_EQ(out[i].wParam, c.chars[i]) << c.utf8;
        }
    }
    EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(Cp1252ToUnicode(0xE9), U'\u00E9');
    // A byte with no character in the table maps to 0.
    EXPECT_EQ(Cp1252ToUnicode(0x81), 0u);
}

TEST(WindowMessages, MousePositionsArePackedInLowAndHighWords)
{
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 700;
    motion.motion.y = 45;
    const std::vector<WindowMessage> out = Translate(motion);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, WM_MOUSEMOVE);
    // The y coordinate goes in the high word and x in the low word: 45 << 16 | 700 is 2949820.
    EXPECT_EQ(out[0].lParam, (45 << 16) | 700);
    EXPECT_EQ(PointParamX(out[0].lParam), 700);
    EXPECT_EQ(PointParamY(out[0].lParam), 45);

    SDL_Event click{};
    click.button.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.x = 3;
    click.button.y = 4;
    const std::vector<WindowMessage> down = Translate(click);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].id, WM_RBUTTONDOWN);
    // Button events use the same packing as motion.
    EXPECT_EQ(down[0].lParam, (4 << 16) | 3);
}

TEST(WindowMessages, MousePositionsAreMappedThroughTheLetterboxIntoTheBackBuffer)
{
    // An 800 x 600 back buffer shown in full screen on a 1280 x 1024 desktop: 1280 x 960 at y 32.
    TranslateContext fullScreen;
    // Scaling 800 x 600 by 1.6 fills the 1280 width and makes it 960 high, leaving (1024 - 960) /
    // 2 = 32 rows above it. So (640, 512) maps to (640 / 1.6, (512 - 32) / 1.6) = (400, 300), and
    // (1279, 991) maps to 799.4 and 599.4, which become (799, 599).
    fullScreen.windowed = false;
    fullScreen.backBufferWidth = 800;
    fullScreen.backBufferHeight = 600;
    fullScreen.windowWidth = 1280;
    fullScreen.windowHeight = 1024;
    // The same back buffer in a window that did not follow the full-screen request.
    TranslateContext leftAlone = fullScreen;
    leftAlone.windowWidth = 720;
    leftAlone.windowHeight = 500;
    struct Case {
        const TranslateContext* context;
        int x, y, expectedX, expectedY;
    };
    const Case cases[] = {
        {&fullScreen, 640, 512, 400, 300},  {&fullScreen, 0, 32, 0, 0},
        {&fullScreen, 1279, 991, 799, 599}, {&leftAlone, 359, 250, 400, 300},
        {&leftAlone, 26, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SDL_Event motion{};
        motion.motion.type = SDL_MOUSEMOTION;
        motion.motion.x = c.x;
        motion.motion.y = c.y;
        SDL_Event click{};
        click.button.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.x = c.x;
        click.button.y = c.y;
        // Motion and button presses must map through the same letterbox.
        for (const SDL_Event& event : {motion, click}) {
            const std::vector<WindowMessage> out = Translate(event, *c.context);
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(PointParamX(out[0].lParam), c.expectedX) << c.x << "," << c.y;
            EXPECT_EQ(PointParamY(out[0].lParam), c.expectedY) << c.x << "," << c.y;
        }
    }
}

TEST(WindowMessages, SizeChangeTakesExactlyOneResetPath)
{
    DeviceCaps caps;
    PresentParameters parameters;
    // The device is built on a recording backend so that its cooperative level can be read after
    // each translation.
    Device device(std::make_unique<RecordingBackend>(), parameters, caps);
    SDL_Event size{};
    size.window.type = SDL_WINDOWEVENT;
    size.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    size.window.data1 = 800;
    size.window.data2 = 600;

    // The braced context sets, in order, windowed, the network event type and the device.
    const std::vector<WindowMessage> windowed = Translate(size, {true, 0, &device});
    ASSERT_EQ(windowed.size(), 2u);
    // Windowed, a size change reports WM_SIZE and then WM_EXITSIZEMOVE and leaves the device
    // usable.
    EXPECT_EQ(windowed[0], (WindowMessage{WM_SIZE, SIZE_RESTORED, (600 << 16) | 800}));
    EXPECT_EQ(windowed[1].id, WM_EXITSIZEMOVE);
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceOk);

    const std::vector<WindowMessage> fullScreen = Translate(size, {false, 0, &device});
    ASSERT_EQ(fullScreen.size(), 1u);
    EXPECT_EQ(fullScreen[0].id, WM_SIZE);
    // In full screen, the same event gives WM_SIZE alone and marks the device as needing a reset,
    // so a size change takes one of the two paths and never both.
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceNotReset);

    SDL_Event minimise{};
    minimise.window.type = SDL_WINDOWEVENT;
    minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // The default context has no device, so minimising has to translate without one.
    const std::vector<WindowMessage> minimised = Translate(minimise);
    ASSERT_EQ(minimised.size(), 1u);
    EXPECT_EQ(minimised[0].id, WM_SIZE);
    EXPECT_EQ(minimised[0].wParam, SIZE_MINIMIZED);
}

TEST(WindowMessages, NetworkEventsKeepTheirNumberErrorAndGeneration)
{
    const std::uint32_t netType = SDL_USEREVENT + 3;
    SDL_Event event{};
    event.user.type = netType;
    event.user.code = 0x8002;
    event.user.data1 = reinterpret_cast<void*>(std::uintptr_t{7});
    event.user.data2 = reinterpret_cast<void*>(std::intptr_t{104});
    const std::vector<WindowMessage> out = Translate(event, {true, netType, nullptr});
    ASSERT_EQ(out.size(), 1u);
    // The user code becomes the message id, data2 the wParam and data1 the lParam.
    EXPECT_EQ(out[0], (WindowMessage{0x8002, 104, 7}));
    // When the context's network type is 0, the same user event is not recognised and is dropped.
    EXPECT_TRUE(Translate(event, {true, 0, nullptr}).empty()) << "type not handed down";
}
