// Controller steps over the device list (a mouse passed over once, the other player's device
// passed over), labels, whether a player takes part, and the built-in characters.
#include "screen_fixture.h"

#include "PlayerSetup.h"
#include "XIniFile.h"
#include "XXMLNode.h"

#include <filesystem>

namespace {

// mine and other are the two players' controller indices, where -1 means none. right gives the
// step direction, and expected is the index the step must land on.
struct StepCase {
    const char* what;
    std::vector<int> kinds;
    int mine;
    int other;
    bool right;
    int expected;
};

class ControllerSteps : public testing::TestWithParam<StepCase> {};

TEST_P(ControllerSteps, StepOverMiceAndTheOtherPlayer)
{
    const StepCase& c = GetParam();
    // A throwaway fixture that builds a device list from the row's kinds. TestBody is overridden
    // only so it can be created as a plain object.
    struct Bench : ScreenTest {
        explicit Bench(const std::vector<int>& kinds) : ScreenTest(kinds) {}
        void TestBody() override {}
        std::vector<XInputDevice*> Devices() const { return input_->GetDevices(); }
    } bench(c.kinds);
    PlayerSetup setup;
    setup.devices = bench.Devices();
    // Each kind gives exactly one device, in the given order, so the indices in the table are
    // positions in kinds.
    ASSERT_EQ(setup.devices.size(), c.kinds.size());
    EXPECT_EQ(setup.StepController(c.mine, c.other, c.right), c.expected) << c.what;
}

// Going right from none lands on the first device, and going left from none lands on the last.
// Going past either end gives -1. A step passes over one mouse only: in {K, M, M, J}, going right
// from 0 lands on the second mouse at 2, and going left from 3 lands on 1. From 0 with the other
// player on 2, both remaining steps are taken, so the result is -1.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerSteps,
    testing::Values(StepCase{"right from none", {K, M, J}, -1, -1, true, 0},
                    StepCase{"right over the mouse", {K, M, J}, 0, -1, true, 2},
                    StepCase{"right past the last", {K, M, J}, 2, -1, true, -1},
                    StepCase{"left from none", {K, M, J}, -1, -1, false, 2},
                    StepCase{"left over the mouse", {K, M, J}, 2, -1, false, 0},
                    StepCase{"left to none", {K, M, J}, 0, -1, false, -1},
                    StepCase{"mouse and other player", {K, M, J}, 0, 2, true, -1},
                    StepCase{"two mice: one passed over", {K, M, M, J}, 0, -1, true, 2},
                    StepCase{"two mice leftwards", {K, M, M, J}, 3, -1, false, 1},
                    StepCase{"only a mouse", {M}, -1, -1, true, -1},
                    StepCase{"only a mouse, left", {M}, -1, -1, false, -1},
                    StepCase{"joystick first", {J, M, K}, 0, -1, true, 2}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::to_string(info.index); });

class PlayerSetupTest : public ScreenTest {
protected:
    PlayerSetupTest() : ScreenTest({K, M, J}) { setup_.devices = input_->GetDevices(); }
    PlayerSetup setup_;
};

// Indices outside the list, such as -1 and 3, are labelled "None".
TEST_F(PlayerSetupTest, LabelsAndPresence)
{
    EXPECT_EQ(setup_.ControllerLabel(-1), "None");
    EXPECT_EQ(setup_.ControllerLabel(3), "None");
    EXPECT_EQ(setup_.ControllerLabel(0), "Keyboard 1");
    EXPECT_EQ(setup_.ControllerLabel(2), "Pad 1");
    setup_.BuildCharacterList();
    ASSERT_EQ(setup_.CharacterCount(), 2);
    const struct {
        int controller;
        const char* name;
        int character;
        bool present;
    } cases[] = {{0, "Ann", 1, true},  {-1, "Ann", 1, false}, {0, "", 1, false},
                 {0, "Ann", 0, false}, {0, "Ann", 2, false},  {0, "Ann", -1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(setup_.IsPresent(c.controller, c.name, c.character), c.present)
            << c.controller << " " << c.name << " " << c.character;
    }
}

// Character 0 is the empty "None" entry and character 1 is Tessa Clamp with her files.
TEST_F(PlayerSetupTest, BuiltInCharacters)
{
    setup_.BuildCharacterList();
    const CharacterInfo* none = setup_.Character(0);
    const CharacterInfo* tessa = setup_.Character(1);
    ASSERT_NE(none, nullptr);
    ASSERT_NE(tessa, nullptr);
    EXPECT_EQ(none->friendlyName, "None");
    EXPECT_EQ(none->objectFile, "");
    EXPECT_EQ(tessa->friendlyName, "Tessa Clamp");
    EXPECT_EQ(tessa->objectFile, "tessaclamp.xml");
    EXPECT_EQ(tessa->hudSpriteLeft, "hudleft_tessaclamp.tga");
    EXPECT_EQ(tessa->hudSpriteRight, "hudright_tessaclamp.tga");
    EXPECT_NE(tessa->picture, nullptr) << "the bundled thumbnail loads";
    // Rebuilding replaces the list, so the count stays 2 and index 2 is past the end.
    setup_.BuildCharacterList();
    EXPECT_EQ(setup_.CharacterCount(), 2) << "rebuilt, not appended";
    EXPECT_EQ(setup_.Character(2), nullptr);
}

// An element whose children are all empty gives a CharacterInfo with no picture.
TEST_F(PlayerSetupTest, AnEmptyThumbnailGivesNoPicture)
{
    XXMLNode element("character", "");
    for (const char* key :
         {"friendly", "objectfile", "thumbnail", "hudspriteright", "hudspriteleft"}) {
        element.AddChild(key, "");
    }
    const CharacterInfo info(element);
    EXPECT_EQ(info.picture, nullptr);
}

// 99 is the default for a missing key, so it cannot pass for either value that was written.
TEST_F(PlayerSetupTest, SavesBothControllers)
{
    setup_.player1Controller = 2;
    setup_.player2Controller = -1;
    setup_.SaveControllers();
    const XIniFile settings(SettingsPath());
    EXPECT_EQ(settings.GetInt("", "game", "p1controller", 99), 2);
    EXPECT_EQ(settings.GetInt("", "game", "p2controller", 99), -1);
}

} // namespace
