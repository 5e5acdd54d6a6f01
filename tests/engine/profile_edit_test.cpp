// Editing bindings the way the options screen does: read and change the keyboard controls in
// the loaded document, save them to the player data folder and read them back.
#include "XInputMgr.h"
#include "XPaths.h"
#include "input_fake_backend.h"
#include "profile_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileEdit, ChangedBindingRoundTripsThroughThePlayerDataFolder)
{
    // Declared first so it is destroyed last: the data root stays pointed at the committed content
    // while the profile below loads and activates.
    const BundledDataRoot root;
    // Snapshot of the committed file's bytes, compared again after saving to show the save went
    // elsewhere.
    const std::string shippedBytes = testfiles::Read(BundledDataRoot::File());
    FakeMachine machine(0);
    // The fake backend is moved into the manager, so `machine.backend` is not used after this
    // line.
    XInputMgr input(std::move(machine.backend), 50);
    XControlProfile game(&input, "default", "resources\\controls.xml");
    AddActions(game, kDefaultActions);
    ASSERT_TRUE(game.LoadDocument());

    // Every row the options screen lists must be there for keyboard 0.
    const std::pair<const char*, const char*> rows[] = {
        {"up", "Up"},        {"down", "Down"},    {"right", "Right"},  {"left", "Left"},
        {"fp", "Left Ctrl"}, {"strafe", "Space"}, {"fs", "Left Shift"}};
    for (const auto& [action, key] : rows) {
        std::string keyName;
        std::string label;
        // Asserting stops at the first missing row, and the streamed action names it in the
        // failure message.
        ASSERT_TRUE(game.GetBinding("k", "0", action, keyName, label)) << action;
        EXPECT_EQ(keyName, key) << action;
        EXPECT_FALSE(label.empty()) << action;
    }

    // Trigger 0x11 is expected to read back as key name "W" and to be saved as the hex text "11".
    ASSERT_TRUE(game.SetBinding("k", "0", "up", 0x11, "Walk north"));
    ASSERT_TRUE(game.SetBinding("k", "0", "fs", 5, "Special weapon"));
    std::string keyName;
    std::string label;
    // The return value is not checked because the row was just set above.
    game.GetBinding("k", "0", "up", keyName, label);
    EXPECT_EQ(keyName, "W");
    EXPECT_EQ(label, "Walk north");

    ASSERT_TRUE(game.SaveDocument());
    // An empty root name is how an unloaded document shows; the third test relies on this when a
    // save with nothing loaded fails.
    EXPECT_TRUE(game.GetDocument().name.empty()) << "a saved document is emptied";
    EXPECT_EQ(testfiles::Read(BundledDataRoot::File()), shippedBytes) << "shipped file untouched";
    // The player's copy lands directly in the player data folder under the file name only, without
    // the resources subfolder of the shipped path.
    const std::string saved = testfiles::Read(PlayerDataFolder() / "controls.xml");
    // The saved form uses CRLF line endings and a space before the self-closing slash, matching
    // the shipped layout.
    EXPECT_NE(saved.find("<control action=\"up\" trigger=\"11\" text=\"Walk north\" />\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find("<control action=\"fs\" trigger=\"05\" "), std::string::npos);

    // The next activation and the next edit both read the player's copy.
    ASSERT_TRUE(game.Activate());
    EXPECT_TRUE(input.GetAction(0)->HasBinding(input.GetDevice(kInputTypeKeyboard, 0), 0x11));
    // Saving emptied the document, so it must be loaded again before GetBinding can read it.
    ASSERT_TRUE(game.LoadDocument());
    game.GetBinding("k", "0", "fs", keyName, label);
    EXPECT_EQ(keyName, "4") << "code 5 is the 4 key";
}

// The keyboard with index 1 comes first, and the one after it has no index attribute. The next
// test shows that this element counts as index 0 for both editing and activation.
const char* const kKeyboardsOutOfOrder =
    "<input>\r\n"
    "\t<profile name=\"p\">\r\n"
    "\t\t<device type=\"k\" index=\"1\">\r\n"
    "\t\t\t<control action=\"up\" trigger=\"17\" text=\"Second\" />\r\n"
    "\t\t</device>\r\n"
    "\t\t<device type=\"k\">\r\n"
    "\t\t\t<control action=\"up\" trigger=\"C8\" text=\"First\" />\r\n"
    "\t\t</device>\r\n"
    "\t</profile>\r\n"
    "</input>\r\n";

TEST(ProfileEdit, DeviceIndexMeansTheSameElementForEditingAndActivation)
{
    ProfileOnMachine rig(0, WriteShipped(kKeyboardsOutOfOrder));
    ASSERT_TRUE(rig.profile.Activate());
    ASSERT_TRUE(rig.profile.LoadDocument());

    // For each index, the label read through editing and the trigger bound at activation must come
    // from the same element: C8 for 0 and 17 for 1.
    for (const int index : {0, 1}) {
        std::string keyName;
        std::string label;
        rig.profile.GetBinding("k", std::to_string(index), "up", keyName, label);
        const XInputDevice* device = rig.input.GetDevice(kInputTypeKeyboard, index);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(label, index == 0 ? "First" : "Second");
        EXPECT_TRUE(rig.input.GetAction(0)->HasBinding(device, index == 0 ? 0xC8 : 0x17));
    }

    std::string keyName;
    std::string label;
    // Three lookups fail: index 2 has no element, "down" has no control under keyboard 0, and "x"
    // is not a number. Each throws from both GetBinding and SetBinding.
    const std::pair<const char*, const char*> missing[] = {{"2", "up"}, {"0", "down"}, {"x", "fp"}};
    for (const auto& [index, action] : missing) {
        EXPECT_THROW(rig.profile.GetBinding("k", index, action, keyName, label), XMLError)
            << index << " " << action;
        EXPECT_THROW(rig.profile.SetBinding("k", index, action, 1, "x"), XMLError);
    }
    EXPECT_THROW(rig.profile.GetBinding("j", "0", "up", keyName, label), XMLError);
    // Same file, but profile "q" is not in it, so the load result is not checked and any lookup
    // throws.
    XControlProfile other(&rig.input, "q", rig.profile.GetPath());
    other.LoadDocument();
    EXPECT_THROW(other.GetBinding("k", "0", "up", keyName, label), XMLError) << "no such profile";
}

TEST(ProfileEdit, FailedSaveKeepsTheDocumentAndThePlayersFile)
{
    FakeMachine machine(0);
    XInputMgr input(std::move(machine.backend), 50);
    // Only the path is set here. Nothing has been loaded yet.
    XControlProfile profile(&input, "p", WriteShipped(kKeyboardsOutOfOrder));
    const std::filesystem::path user = PlayerDataFolder() / "controls.xml";

    EXPECT_FALSE(profile.SaveDocument()) << "nothing loaded: nothing to write";
    EXPECT_FALSE(std::filesystem::exists(user));

    // A failed load leaves nothing to save either, so the player's file survives.
    XControlProfile broken(&input, "p", WriteShipped("<input><profile name=\"p\">"));
    EXPECT_FALSE(broken.LoadDocument());
    EXPECT_FALSE(broken.SaveDocument());

    // WriteShipped always writes the same path, so the broken XML above replaced the file and it
    // must be written again before loading.
    WriteShipped(kKeyboardsOutOfOrder);
    ASSERT_TRUE(profile.LoadDocument());
    // Creating a subfolder makes controls.xml itself a directory, so writing the file there has to
    // fail.
    std::filesystem::create_directories(user / "blocked"); // a folder where the file should go
    EXPECT_FALSE(profile.SaveDocument());
    EXPECT_EQ(profile.GetDocument().name, "input") << "the edits are still there to retry";
    // The failed save did not remove or replace the directory in the file's place.
    EXPECT_TRUE(std::filesystem::is_directory(user));
}

} // namespace
