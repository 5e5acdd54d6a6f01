// Activating control profiles: the shipped controls file, missing devices, broken elements and
// where the file is read from.
#include "XInputMgr.h"
#include "XLogManager.h"
#include "XPaths.h"
#include "input_fake_backend.h"
#include "profile_helpers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace {

// A device that was never made gives false instead of being dereferenced.
bool HasBindingOn(const XInputMgr& input, int action, int type, int index, int code)
{
    const XInputDevice* device = input.GetDevice(type, index);
    return device != nullptr && input.GetAction(action)->HasBinding(device, code);
}

// FakeMachine(2) gives the two pads named in the device list below.
TEST(ProfileActivate, BundledFileBindsEveryActionOfBothProfiles)
{
    const BundledDataRoot root;
    FakeMachine machine(2);
    XInputMgr input(std::move(machine.backend), 50);
    // Both profiles read the same file by its shipped name; the profile name picks the section.
    XControlProfile game(&input, "default", "resources\\controls.xml");
    XControlProfile menu(&input, "menu", "resources\\controls.xml");
    AddActions(game, kDefaultActions);
    AddActions(menu, kMenuActions);

    // The menu profile goes first, as at start-up, and the game profile then replaces its
    // bindings.
    ASSERT_TRUE(menu.Activate());
    for (const auto& [id, name] : kMenuActions) {
        EXPECT_FALSE(input.GetAction(id)->GetBindings().empty()) << name;
        EXPECT_FALSE(input.GetAction(id)->GetText().empty()) << name;
    }
    // The menu profile makes every device, so the new-game screen can offer them all.
    std::vector<std::string> names;
    // Devices are listed in the order checked below: keyboards, mouse, then pads.
    for (const XInputDevice* device : input.GetDevices()) {
        names.push_back(device->GetName());
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Keyboard", "Keyboard 2", "Mouse", "Pad 1", "Pad 2"}));
    EXPECT_TRUE(input.GetAction(10)->GetUseDistinct()) << "menu_up: one step per press";
    EXPECT_FALSE(input.GetAction(16)->GetUseDistinct()) << "menu_xaxis follows the mouse";
    EXPECT_TRUE(HasBindingOn(input, 13, kInputTypeMouse, 0, 12));

    // Activating the game profile drops every menu binding, which the check on action 16 shows.
    ASSERT_TRUE(game.Activate());
    for (const auto& [id, name] : kDefaultActions) {
        EXPECT_FALSE(input.GetAction(id)->GetBindings().empty()) << name;
    }
    // 0xC8 is Up and 0x1D is left Ctrl; pad 1's code 0 is its first axis.
    EXPECT_TRUE(HasBindingOn(input, 0, kInputTypeKeyboard, 0, 0xC8));
    EXPECT_TRUE(HasBindingOn(input, 4, kInputTypeKeyboard, 0, 0x1D));
    EXPECT_TRUE(HasBindingOn(input, 7, kInputTypeJoystick, 1, 0));
    EXPECT_EQ(input.GetAction(16)->GetBindings().size(), 0u) << "menu bindings are gone";
    // Players read their own device; only the application's shared actions are edges.
    for (const int id : {0, 1, 2, 3, 4, 5, 7, 8, 9}) {
        EXPECT_FALSE(input.GetAction(id)->GetUseDistinct()) << id;
    }
    for (const int id : {6, 19, 20}) {
        EXPECT_TRUE(input.GetAction(id)->GetUseDistinct()) << id;
    }
}

// A load followed by ToString(0) must give the file's bytes back exactly, so a profile rewritten
// by the options screen matches the shipped one.
TEST(ProfileActivate, BundledFileIsWrittenAsTheXmlWriterWritesIt)
{
    const std::string bytes = testfiles::Read(BundledDataRoot::File());
    XXMLNode document;
    ASSERT_TRUE(document.Load(BundledDataRoot::File().string()));
    EXPECT_EQ(document.ToString(0), bytes);
}

// Triggers are hex: "30" binds code 0x30. The keyboard device has no index, and "fs" is bound only
// on joystick 1.
const char* const kTwoJoysticks =
    "<?xml version=\"1.0\" ?>\r\n"
    "<input>\r\n"
    "\t<profile name=\"p\">\r\n"
    "\t\t<device type=\"j\" index=\"0\">\r\n"
    "\t\t\t<control action=\"fp\" trigger=\"30\" text=\"Fire\" />\r\n"
    "\t\t</device>\r\n"
    "\t\t<device type=\"j\" index=\"1\">\r\n"
    "\t\t\t<control action=\"fp\" trigger=\"31\" text=\"Fire\" />\r\n"
    "\t\t\t<control action=\"fs\" trigger=\"31\" text=\"Special\" />\r\n"
    "\t\t</device>\r\n"
    "\t\t<device type=\"k\">\r\n"
    "\t\t\t<control action=\"up\" trigger=\"C8\" text=\"Up\" />\r\n"
    "\t\t</device>\r\n"
    "\t</profile>\r\n"
    "</input>\r\n";

// One pad on the machine, so joystick 1 is never made.
TEST(ProfileActivate, AbsentSecondJoystickLeavesOnlyItsControlsUnbound)
{
    ProfileOnMachine rig(1, WriteShipped(kTwoJoysticks));

    // A missing device is not an error; only its controls stay unbound.
    EXPECT_TRUE(rig.profile.Activate());
    EXPECT_EQ(rig.input.GetDevice(kInputTypeJoystick, 1), nullptr);
    ASSERT_EQ(rig.input.GetAction(4)->GetBindings().size(), 1u);
    EXPECT_TRUE(HasBindingOn(rig.input, 4, kInputTypeJoystick, 0, 0x30));
    // "fs" lives only on the absent joystick, so it has no binding at all.
    EXPECT_TRUE(rig.input.GetAction(5)->GetBindings().empty());
    EXPECT_TRUE(HasBindingOn(rig.input, 0, kInputTypeKeyboard, 0, 0xC8)) << "absent index means 0";
}

// Broken on purpose: a missing text, a non-hex trigger, an empty trigger, an unknown action, a
// control without an action, a device without a type, and a valid strafe binding after the bad
// "jy0".
const char* const kBroken =
    "<?xml version=\"1.0\" ?>\r\n"
    "<input>\r\n"
    "\t<profile name=\"p\">\r\n"
    "\t\t<device type=\"k\" index=\"0\">\r\n"
    "\t\t\t<control action=\"up\" trigger=\"C8\" text=\"Up\" />\r\n"
    "\t\t\t<control action=\"down\" trigger=\"D0\" />\r\n"
    "\t\t\t<control action=\"right\" trigger=\"CD\" text=\"Right\" />\r\n"
    "\t\t\t<control action=\"left\" trigger=\"kb_left\" text=\"Left\" />\r\n"
    "\t\t\t<control action=\"fs\" trigger=\"\" />\r\n"
    "\t\t\t<control action=\"nosuchaction\" trigger=\"10\" />\r\n"
    "\t\t\t<control trigger=\"11\" text=\"No action\" />\r\n"
    "\t\t</device>\r\n"
    "\t\t<device index=\"0\">\r\n"
    "\t\t\t<control action=\"esc\" trigger=\"01\" text=\"Esc\" />\r\n"
    "\t\t</device>\r\n"
    "\t\t<device type=\"j\">\r\n"
    "\t\t\t<control action=\"fp\" trigger=\"jy0\" text=\"Fire\" />\r\n"
    "\t\t\t<control action=\"strafe\" trigger=\"32\" text=\"Strafe\" />\r\n"
    "\t\t</device>\r\n"
    "\t</profile>\r\n"
    "</input>\r\n";

TEST(ProfileActivate, BrokenElementsAreSkippedAndTheRestStillBinds)
{
    ProfileOnMachine rig(1, WriteShipped(kBroken));

    // Activate keeps going past each bad element and reports false at the end.
    EXPECT_FALSE(rig.profile.Activate()) << "a broken element is still reported";
    EXPECT_TRUE(HasBindingOn(rig.input, 0, kInputTypeKeyboard, 0, 0xC8));
    EXPECT_TRUE(rig.input.GetAction(1)->GetBindings().empty()) << "no text: skipped";
    EXPECT_TRUE(rig.input.GetAction(1)->GetText().empty());
    EXPECT_TRUE(HasBindingOn(rig.input, 2, kInputTypeKeyboard, 0, 0xCD)) << "after the broken one";
    // 0x32 on the joystick shows that parsing goes on into later devices.
    EXPECT_TRUE(HasBindingOn(rig.input, 9, kInputTypeJoystick, 0, 0x32)) << "in a later device";
    // Action 6 ("esc") was in the device without a type.
    EXPECT_TRUE(rig.input.GetAction(6)->GetBindings().empty()) << "device without a type";
    // Placeholders mean "not assigned", not key or button code 0.
    EXPECT_TRUE(rig.input.GetAction(3)->GetBindings().empty());
    // "kb_left" and "jy0" are not hex and bind nothing, so no keyboard binding on code 0 exists
    // either.
    EXPECT_TRUE(rig.input.GetAction(4)->GetBindings().empty());
    EXPECT_EQ(rig.input.FindBinding(rig.input.GetDevice(kInputTypeKeyboard, 0), 0),
              XInputMgr::kNoBinding);
}

// Reads the log file as written so far.
std::string LogText()
{
    return testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
}

TEST(ProfileActivate, LogsTheGivenPathAndEachErrorTextAlone)
{
    // A shutdown first means Instance starts a fresh log, so only this test's lines are searched.
    XLogManager::Shutdown();
    const std::string prefix = std::string(XLogManager::Instance()->GetName()) + ": ";
    ProfileOnMachine rig(1, WriteShipped(kBroken));
    rig.profile.Activate();
    // This path is given with backslashes and must appear in the log just as given.
    XControlProfile shipped(&rig.input, "p", "resources\\controls.xml");
    shipped.Activate();

    const std::string text = LogText();
    const std::string lines[] = {
        "Activating Control Profile: " + rig.profile.GetPath(),
        "Activating Control Profile: resources\\controls.xml",
        XMLError(XMLError::kAttributeMissing, "text").GetErrorText(),
        XMLError(XMLError::kAttributeMissing, "action").GetErrorText(),
        XMLError(XMLError::kAttributeMissing, "type").GetErrorText(),
    };
    for (const std::string& line : lines) {
        // Each error is its own line, with the log name as a prefix and CRLF at the end.
        EXPECT_NE(text.find(prefix + line + "\r\n"), std::string::npos) << line << "\n" << text;
    }
    XLogManager::Shutdown();
}

// The control with an empty trigger has no text attribute, yet no missing-text error is raised,
// because it is skipped first.
TEST(ProfileActivate, EmptyTriggerSkipsTheControlWithoutReadingItsText)
{
    ProfileOnMachine rig(0, WriteShipped("<input><profile name=\"p\"><device type=\"k\">"
                                         "<control action=\"up\" trigger=\"\" />"
                                         "<control action=\"down\" trigger=\"D0\" text=\"Down\" />"
                                         "</device></profile></input>"));
    EXPECT_TRUE(rig.profile.Activate()) << "a control with no trigger is not an error";
    EXPECT_TRUE(rig.input.GetAction(0)->GetBindings().empty());
    EXPECT_TRUE(HasBindingOn(rig.input, 1, kInputTypeKeyboard, 0, 0xD0));
}

TEST(ProfileActivate, UseDistinctComesFromTheControlOrItsProfile)
{
    struct Case {
        const char* profileAttribute;
        const char* controlAttribute;
        bool expected;
    };
    // A control's attribute wins over its profile's; "2" reads as true just as "1" does.
    const Case cases[] = {
        {"", "", false},
        {"", " usedistinct=\"1\"", true},
        {" usedistinct=\"1\"", "", true},
        {" usedistinct=\"1\"", " usedistinct=\"0\"", false},
        {" usedistinct=\"0\"", " usedistinct=\"2\"", true},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<input>\r\n<profile name=\"p\"") + c.profileAttribute +
                                ">\r\n<device type=\"k\">\r\n<control action=\"up\" trigger=\"C8\" "
                                "text=\"Up\"" +
                                c.controlAttribute +
                                " />\r\n</device>\r\n</profile>\r\n</input>\r\n";
        // A fresh rig for each case, so no binding carries over.
        ProfileOnMachine rig(0, WriteShipped(xml));
        ASSERT_TRUE(rig.profile.Activate()) << xml;
        EXPECT_EQ(rig.input.GetAction(0)->GetUseDistinct(), c.expected) << xml;
    }
}

TEST(ProfileActivate, UnusableFilesBindNothing)
{
    // In order: no file, the wrong root element, no profile named "p", and a file cut short.
    const char* const documents[] = {
        nullptr, // no file at all
        "<controls><profile name=\"p\"><device type=\"k\"><control action=\"up\" trigger=\"C8\" "
        "text=\"Up\" /></device></profile></controls>",
        "<input><profile name=\"q\"><device type=\"k\"><control action=\"up\" trigger=\"C8\" "
        "text=\"Up\" /></device></profile></input>",
        "<input><profile name=\"p\">",
    };
    for (const char* document : documents) {
        ProfileOnMachine rig(0, document != nullptr ? WriteShipped(document)
                                                    : (TestFolder() / "missing.xml").string());
        // Nothing is bound, and with no device made Activate gives false.
        EXPECT_FALSE(rig.profile.Activate()) << "no device was made";
        EXPECT_TRUE(rig.input.GetAction(0)->GetBindings().empty());
        ASSERT_TRUE(rig.input.CreateDevice(kInputTypeKeyboard, 0));
        // Once a keyboard exists, the same failed read still gives true, because the result
        // reflects acquiring the devices already made.
        EXPECT_TRUE(rig.profile.Activate()) << "the devices made before are acquired";
    }
}

TEST(ProfileActivate, PlayerCopyWinsOverTheShippedFile)
{
    const std::string shipped = WriteShipped(kTwoJoysticks);
    const std::filesystem::path user = PlayerDataFolder() / "controls.xml";
    testfiles::Write(user, "<input><profile name=\"p\"><device type=\"k\"><control action=\"up\" "
                           "trigger=\"11\" text=\"Up\" /></device></profile></input>");
    ProfileOnMachine rig(1, shipped);

    // ReadPath picks the player's folder when a copy is there.
    EXPECT_EQ(rig.profile.ReadPath(), user);
    EXPECT_TRUE(rig.profile.Activate());
    EXPECT_TRUE(HasBindingOn(rig.input, 0, kInputTypeKeyboard, 0, 0x11));
    // Action 4 is bound only in the shipped file, so its absence proves that file was not read.
    EXPECT_TRUE(rig.input.GetAction(4)->GetBindings().empty()) << "the shipped file was not read";
}

// Damaged player copies, one after another: each is kept aside under a name of its own (never
// over the one before) and the shipped file binds the controls, with a log line saying so.
TEST(ProfileActivate, DamagedPlayerCopyIsKeptAsideAndTheShippedFileBinds)
{
    XLogManager::Shutdown();
    const std::string shipped = WriteShipped(kTwoJoysticks);
    const std::filesystem::path user = PlayerDataFolder() / "controls.xml";
    const struct {
        const char* label;
        const char* copy;
        const char* keptAs;
        // When false, the damage is found through LoadDocument, the options screen's way in.
        bool activate; // else the options screen's LoadDocument
    } cases[] = {
        {"cut short", "<input><profile name=\"p\"><device type=\"k\">", "controls.xml.bad", true},
        {"other root", "<controls><profile name=\"p\" /></controls>", "controls.xml.bad1", true},
        {"not XML", "garbage", "controls.xml.bad2", false},
    };
    // Each case keeps the earlier kept copies, so the suffix counts up: .bad, then .bad1, then
    // .bad2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(testfiles::Write(user, c.copy));
        ProfileOnMachine rig(1, shipped);
        if (c.activate) {
            rig.profile.Activate();
            EXPECT_TRUE(HasBindingOn(rig.input, 0, kInputTypeKeyboard, 0, 0xC8))
                << "the shipped file bound the controls";
        } else {
            ASSERT_TRUE(rig.profile.LoadDocument());
            EXPECT_EQ(rig.profile.GetDocument().name, "input");
        }
        // The damaged copy is moved out, not copied.
        EXPECT_FALSE(std::filesystem::exists(user));
        const std::filesystem::path kept = PlayerDataFolder() / c.keptAs;
        EXPECT_EQ(testfiles::Read(kept), c.copy);
        EXPECT_NE(LogText().find("the player's controls file " + user.string() +
                                 " does not load; kept it as " + kept.string() + "; using " +
                                 shipped),
                  std::string::npos)
            << LogText();
    }
    // The first kept copy is still intact after the two later ones.
    EXPECT_EQ(testfiles::Read(PlayerDataFolder() / "controls.xml.bad"), cases[0].copy);
    XLogManager::Shutdown();
}

// The start-up activation: a player's copy that parses but cannot be activated (every number
// in it made huge) is kept aside and the shipped file binds; when the shipped file fails too,
// the start fails and the copy stays where it is.
TEST(ProfileActivate, CopyThatCannotBeActivatedIsKeptAsideAtStart)
{
    XLogManager::Shutdown();
    const BundledDataRoot root;
    const std::string bundled = testfiles::Read(BundledDataRoot::File());
    std::string huge;
    // Every attribute value that starts right after a quote and is made only of hex digits becomes
    // a 20-digit number. "C8" is replaced, while "Fire" is kept, since its 'i' is not hex.
    for (std::size_t i = 0; i < bundled.size(); ++i) {
        const bool number = std::isxdigit(static_cast<unsigned char>(bundled[i])) != 0 && i > 0 &&
                            bundled[i - 1] == '"';
        if (!number) {
            huge += bundled[i];
            continue;
        }
        std::size_t end = i;
        while (end < bundled.size() && bundled[end] != '"') {
            ++end;
        }
        const std::string value = bundled.substr(i, end - i);
        const bool digits = value.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
        huge += digits ? "99999999999999999999" : value;
        // end - 1 makes the loop's ++i land on the closing quote, which is then copied as plain
        // text.
        i = end - 1;
    }
    // At least one value must have changed, or the copy would still activate.
    ASSERT_NE(huge, bundled);
    const std::filesystem::path user = PlayerDataFolder() / "controls.xml";
    const std::filesystem::path kept = PlayerDataFolder() / "controls.xml.bad";

    ASSERT_TRUE(testfiles::Write(user, huge));
    {
        FakeMachine machine(2);
        XInputMgr input(std::move(machine.backend), 50);
        XControlProfile menu(&input, "menu", "resources\\controls.xml");
        AddActions(menu, kMenuActions);
        ASSERT_FALSE(menu.Activate()) << "the copy parses but does not activate";
        // Plain Activate fails on the copy but leaves the file in place.
        EXPECT_TRUE(std::filesystem::exists(user)) << "plain activation leaves the copy alone";

        // ActivateOrKeepCopyAside moves the copy to .bad and binds from the shipped file.
        EXPECT_TRUE(menu.ActivateOrKeepCopyAside());
        EXPECT_FALSE(std::filesystem::exists(user));
        EXPECT_EQ(testfiles::Read(kept), huge);
        EXPECT_TRUE(HasBindingOn(input, 10, kInputTypeKeyboard, 0, 0xC8)) << "menu_up: Up";
        EXPECT_NE(LogText().find("the player's controls file " + user.string() +
                                 " cannot be activated; kept it as " + kept.string()),
                  std::string::npos)
            << LogText();
        // The copy is gone, so the next activation reads the shipped file directly.
        EXPECT_TRUE(menu.Activate()) << "the next activation reads the shipped file";
    }
    // Removing .bad lets the second half check that nothing new is kept aside.
    std::filesystem::remove(kept);

    // The shipped file fails as well (no device can be made from it): the copy stays.
    const std::string shipped =
        WriteShipped("<input><profile name=\"p\"><device type=\"k\"><control action=\"up\" "
                     "trigger=\"C8\" /></device></profile></input>");
    ASSERT_TRUE(testfiles::Write(user, huge));
    ProfileOnMachine rig(0, shipped);
    // When the shipped file fails too, ActivateOrKeepCopyAside gives false and moves nothing.
    EXPECT_FALSE(rig.profile.ActivateOrKeepCopyAside());
    EXPECT_EQ(testfiles::Read(user), huge);
    EXPECT_FALSE(std::filesystem::exists(kept));
    XLogManager::Shutdown();
}

} // namespace
