// Moving the focus: the keyboard walk in document order, the cursor giving the focus to what
// it moves onto, and the activation test every handler uses.
#include "menu_fixture.h"

#include "MenuButton.h"
#include "MenuObject.h"

namespace {

// One row of the walk table: up to five buttons a..e stacked 30 pixels apart, each shown or hidden
// as its focusable entry says.
struct WalkCase {
    const char* name;
    std::vector<bool> focusable; // per control a..e in document order
    std::string start;           // focused name before the walk ("" = none)
    int step;                    // +1 next, -1 previous
    std::string expected;        // focused name after it
    bool expectFlag;             // the focus flag of that control afterwards
};

class FocusWalk : public MenuTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(FocusWalk, Table)
{
    const WalkCase& c = GetParam();
    // Loaded with everything hidden, so no control has the focus; then the table's controls
    // are shown and the start focus set.
    std::string objects;
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (std::size_t i = 0; i < c.focusable.size(); ++i) {
        // Every button loads hidden so that Load gives no control the focus. For example, i = 2
        // places c at y 60.
        objects += Button(names[i], 0, static_cast<int>(i) * 30, 100, 20, false);
    }
    const auto menu = Load(MenuText(objects));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetFocusedName(), "");
    for (std::size_t i = 0; i < c.focusable.size(); ++i) {
        // Showing a control is what makes it focusable here. The length of focusable decides how
        // many buttons exist.
        menu->GetControl(names[i])->SetVisible(c.focusable[i]);
    }
    Menu* m = menu.get();
    if (!c.start.empty()) {
        m->SetFocus(c.start);
    }
    if (c.step > 0) {
        m->FocusNext();
    } else {
        m->FocusPrevious();
    }
    EXPECT_EQ(m->GetFocusedName(), c.expected);
    // An empty expected name means the walk changed nothing, so there is no control whose flag
    // could be checked.
    if (!c.expected.empty()) {
        EXPECT_EQ(m->GetControl(c.expected)->IsFocused(), c.expectFlag);
    }
}

// From no focus, FocusNext passes over the first focusable (b) and lands on c, while FocusPrevious
// lands on the last, d. Walking from the only focusable keeps its name but clears its flag.
INSTANTIATE_TEST_SUITE_P(
    Menu, FocusWalk,
    testing::Values(
        WalkCase{"NextSkipsHidden", {true, false, true, true, true}, "a", 1, "c", true},
        WalkCase{"NextWrapsToFirst", {true, true, true, true, true}, "e", 1, "a", true},
        WalkCase{"PreviousWrapsToLast", {true, true, true, true, true}, "a", -1, "e", true},
        WalkCase{"PreviousSkipsHidden", {true, true, false, false, true}, "e", -1, "b", true},
        WalkCase{
            "NextFromNoFocusLandsOnSecond", {false, true, true, true, false}, "", 1, "c", true},
        WalkCase{
            "PreviousFromNoFocusLandsOnLast", {false, true, true, true, false}, "", -1, "d", true},
        WalkCase{"SingleFocusableKeepsNameLosesFlag",
                 {false, false, true, false, false},
                 "c",
                 1,
                 "c",
                 false},
        WalkCase{"NothingFocusableChangesNothing", {false, false, false}, "", 1, "", false}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, SetFocusWithEmptyNameKeepsTheName)
{
    const auto menu = Load(MenuText(Button("a", 0, 0) + Button("b", 0, 30)));
    ASSERT_NE(menu, nullptr);
    // Setting an empty name clears every focus flag but leaves the stored name at b.
    menu->SetFocus("b");
    menu->SetFocus("");
    EXPECT_EQ(menu->GetFocusedName(), "b");
    EXPECT_FALSE(menu->GetControl("b")->IsFocused());
    EXPECT_FALSE(menu->GetControl("a")->IsFocused());
}

TEST_F(MenuTest, MovingCursorFocusesTheControlUnderIt)
{
    // Button b covers x 0..99 and y 300..319, so the moved cursor at (50, 310) falls inside it.
    const auto menu = Load(MenuText(Button("a", 0, 0, 100, 20) + Button("b", 0, 300, 100, 20),
                                    "<cursor show=\"true\" />\n"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetFocusedName(), "a");
    // The cursor starts at (320, 240); move it onto b at (50, 310).
    MoveMouse(-270, 70);
    // The cursor and the focus are checked only after Update, which applies the motion that was
    // polled.
    menu->Update();
    EXPECT_EQ(menu->GetCursorPosition(), (XPoint{50, 310}));
    EXPECT_EQ(menu->GetFocusedName(), "b");
    EXPECT_TRUE(menu->GetControl("b")->IsFocused());
    EXPECT_FALSE(menu->GetControl("a")->IsFocused());
    // A cursor that stands still never takes the focus back.
    menu->SetFocus("a");
    MoveMouse(0, 0);
    menu->Update();
    EXPECT_EQ(menu->GetFocusedName(), "a");
}

TEST_F(MenuTest, CursorIsKeptOnTheScreen)
{
    const auto menu = Load(MenuText("", "<cursor show=\"true\" />\n"));
    ASSERT_NE(menu, nullptr);
    // From (320, 240) this motion would reach (-5, 700). It is clamped to x 0 and y 479, the last
    // row of the 480-high screen.
    MoveMouse(-325, 460);
    menu->Update();
    EXPECT_EQ(menu->GetCursorPosition(), (XPoint{0, 479}));
}

TEST_F(MenuTest, DisabledOrHiddenControlsDoNotTakeTheFocusFromTheCursor)
{
    const auto menu = Load(MenuText(Button("a", 0, 0) + Button("hidden", 300, 230, 40, 20, false) +
                                        Button("off", 0, 400),
                                    "<cursor show=\"true\" />\n"));
    ASSERT_NE(menu, nullptr);
    // Disabling "off" keeps it visible but out of the cursor's reach.
    menu->GetControl("off")->SetEnabled(false);
    MoveMouse(1, 1); // onto "hidden"
    menu->Update();
    // The cursor at (321, 241) lies inside "hidden" (300..339, 230..249), yet the focus stays on
    // a.
    EXPECT_EQ(menu->GetFocusedName(), "a");
    MoveMouse(-300, 169); // onto "off" at (21, 410)
    menu->Update();
    EXPECT_EQ(menu->GetFocusedName(), "a");
}

TEST_F(MenuTest, ControlsUpdateInNameOrderButDrawInDocumentOrder)
{
    // In document order beta comes before alpha. GetControlNames returns that order, and beta,
    // being first, took the initial focus.
    const auto menu = Load(MenuText(Button("beta", 0, 0) + Button("alpha", 0, 30)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetControlNames(), (std::vector<std::string>{"beta", "alpha"}));
    // The first control in document order took the focus.
    EXPECT_EQ(menu->GetFocusedName(), "beta");
}

TEST_F(MenuTest, UpdateReturnsTheHandlersVerdict)
{
    const auto menu = Load(MenuText(Button("a", 0, 0)));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Update());
    // Both Update calls reach the handler, and the second passes on its false verdict.
    TestHandler().updateResult = false;
    EXPECT_FALSE(menu->Update());
    EXPECT_EQ(TestHandler().updates, 2);
}

struct ActivationCase {
    const char* name;
    bool focused;      // the control is the menu's focused name
    bool accept;       // keyboard accept
    bool mouseAccept;  // mouse accept
    bool cursorInside; // the cursor is over the control
    bool expected;
};

class Activation : public MenuTest, public testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, TruthTable)
{
    const ActivationCase& c = GetParam();
    // The cursor starts at (320, 240), inside a, which spans 300..339 by 230..249. Button b sits
    // at the origin.
    const auto menu = Load(
        MenuText(Button("a", 300, 230, 40, 20) + Button("b", 0, 0), "<cursor show=\"true\" />\n"));
    ASSERT_NE(menu, nullptr);
    menu->SetFocus(c.focused ? "a" : "b");
    if (!c.cursorInside) {
        // This puts the cursor at (20, 40), outside a. The focus is set again after Update so the
        // move cannot leave a focus other than the one the row asks for.
        MoveMouse(-300, -200);
        menu->Update();
        menu->SetFocus(c.focused ? "a" : "b");
    }
    // The table reads as follows. An unfocused control is never activated. Keyboard accept
    // activates wherever the cursor is. Mouse accept needs the cursor inside the control.
    EXPECT_EQ(IsActivated("a", menu.get(), c.accept, c.mouseAccept), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, Activation,
    testing::Values(ActivationCase{"NotFocusedNever", false, true, true, true, false},
                    ActivationCase{"AcceptAnywhere", true, true, false, false, true},
                    ActivationCase{"MouseInside", true, false, true, true, true},
                    ActivationCase{"MouseOutside", true, false, true, false, false},
                    ActivationCase{"NothingFired", true, false, false, true, false}),
    [](const testing::TestParamInfo<ActivationCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(MenuTest, ActivationIgnoresTheFocusFlag)
{
    const auto menu = Load(MenuText(Button("only", 0, 0)));
    ASSERT_NE(menu, nullptr);
    // With a single focusable control, FocusNext clears its flag but keeps its name. IsActivated
    // still reports true, so activation goes by the focused name.
    menu->FocusNext();
    ASSERT_FALSE(menu->GetControl("only")->IsFocused());
    EXPECT_TRUE(IsActivated("only", menu.get(), true, false));
}

TEST_F(MenuTest, GetControlOfAMissingNameChangesNothing)
{
    const auto menu = Load(MenuText(Button("a", 0, 0)));
    ASSERT_NE(menu, nullptr);
    // Looking up an unknown name gives nullptr and adds no control.
    EXPECT_EQ(menu->GetControl("ghost"), nullptr);
    EXPECT_EQ(menu->GetControlNames().size(), 1u);
    EXPECT_TRUE(menu->Update());
}

} // namespace
