// The bundled menu content: every ".mnu" loads with the menus' own loader, names a registered
// handler, holds the controls its screen looks up, and every file it names exists with that
// exact case. Screens whose menu files come with later work are listed as expected-missing.
#include "KGraphic.h"
#include "MainMenuHandler.h"
#include "Menu.h"
#include "MenuHandler.h"
#include "MenuServices.h"
#include "Quellbay.h"
#include "XGraphics.h"
#include "XLogManager.h"
#include "XXMLNode.h"

#include "screen_fixture.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// All names that these tests check are taken relative to this folder under the build's staging
// directory, so the checks see the content as it was staged.
const fs::path kResources = fs::path(QUELLBAY_STAGE_DIR) / "resources";

// Menu files that buttons lead to but that later screens bring.
const std::set<std::string> kExpectedMissing = {};

// The controls each screen's handler looks up.
const std::map<std::string, std::vector<std::string>> kRequiredControls = {
    {"mainmenuhandler",
     {"btn_new_game", "btn_load_game", "btn_high_scores", "btn_options", "btn_help", "btn_credits",
      "btn_exit"}},
    {"optionsmenuhandler",
     {"chk_shadows", "chk_fullscreen", "chk_soundeffects", "chk_music", "pb_music", "pb_sound",
      "btn_music_left", "btn_music_right", "btn_sound_left", "btn_sound_right", "lb_controls",
      "btn_back", "btn_website"}},
    {"newgamemenuhandler",
     {"txtbox_p1_playername",
      "txtbox_p2_playername",
      "p1_character_image",
      "p2_character_image",
      "p1_character_name",
      "p2_character_name",
      "btn_p1_character_left",
      "btn_p1_character_right",
      "btn_p2_character_left",
      "btn_p2_character_right",
      "txtbox_p1_controller",
      "txtbox_p2_controller",
      "btn_p1_controller_left",
      "btn_p1_controller_right",
      "btn_p2_controller_left",
      "btn_p2_controller_right",
      "txt_difficulty",
      "btn_difficulty_left",
      "btn_difficulty_right",
      "chk_exploration",
      "btn_startgame",
      "btn_back",
      "btn_website",
      "txt_continuesaved",
      "btn_popupnewgame",
      "btn_popuploadgame",
      "btn_popupback"}},
    {"loadgamemenuhandler",
     {"listbox_savegames", "btn_startgame", "btn_back", "btn_p1_controller_left",
      "btn_p1_controller_right", "btn_p2_controller_left", "btn_p2_controller_right",
      "txtbox_p1_controller", "txtbox_p2_controller", "p1_character_name", "p2_character_name",
      "txtbox_p1_playername", "txtbox_p2_playername", "p1_character_image", "p2_character_image"}},
    {"highscoresmenuhandler",
     {"lb_scores1p", "lb_scores2p", "txtbox_scores", "btn_scores_left", "btn_scores_right",
      "btn_back"}},
    {"creditsmenuhandler", {"btn_back"}},
    {"pausemenuhandler",
     {"txt_levelname", "btn_continuegame", "btn_restart", "btn_endlevel", "btn_exitgame"}},
    {"popuphelpmenuhandler", {"txt_helpbox", "btn_popupclose"}},
    {"loadingmenuhandler",
     {"pb_loading", "txt_levelname", "txt_summary1", "txt_summary2", "txt_playername1",
      "txt_playername2", "txt_pressakey"}},
    {"sidebarhandler",
     {"pb_p1_health", "pb_p2_health", "pb_p1_specials", "pb_p2_specials", "txt_p1_score",
      "txt_p2_score", "timer",        "pb_crystals",    "img_p1_key1",    "img_p1_key2",
      "img_p1_key3",  "img_p1_key4",  "img_p1_key5",    "img_p1_key6",    "img_p1_key7",
      "img_p1_key8",  "img_p1_key9",  "img_p1_key10",   "img_p1_key11",   "img_p1_key12",
      "img_p1_key13", "img_p1_key14", "img_p1_key15",   "img_p2_key1",    "img_p2_key2",
      "img_p2_key3",  "img_p2_key4",  "img_p2_key5",    "img_p2_key6",    "img_p2_key7",
      "img_p2_key8",  "img_p2_key9",  "img_p2_key10",   "img_p2_key11",   "img_p2_key12",
      "img_p2_key13", "img_p2_key14", "img_p2_key15"}},
};

// Whether the file exists with exactly that case (the name, relative to resources/).
bool ExistsExactly(const std::string& name)
{
    // Walks the name one component at a time, listing each folder and looking for an entry spelled
    // exactly like the component; only then does it descend. For "help/quellbayhelp.htm" it lists
    // resources/, finds "help", lists resources/help/, and then looks for "quellbayhelp.htm".
    fs::path at = kResources;
    for (const auto& part : fs::path(name)) {
        bool found = false;
        for (const auto& entry : fs::directory_iterator(at)) {
            // Path comparison is lexicographic on the spelled name, so "Help" does not match
            // "help" even on a file system that ignores case.
            if (entry.path().filename() == part) {
                found = true;
                break;
            }
        }
        // No entry with this spelling at this level, so deeper components are not looked at.
        if (!found) {
            return false;
        }
        // Descend only after a match, so the next listing is of the folder just confirmed.
        at /= part;
    }
    return true;
}

// Every file a menu element names, relative to resources/.
void CollectFiles(const XXMLNode& node, std::vector<std::string>& files)
{
    // Each kind of element maps to the files its loader opens: the text of a background image, the
    // filename attribute of a sprite, two files for a font, a nested menu, an image, and the
    // cursor picture.
    if (node.name == "backimage" && !node.text.empty()) {
        files.push_back(node.text);
    }
    if (node.name == "sprite" && node.HasAttribute("filename")) {
        files.push_back(node.GetAttribute("filename")->value);
    }
    if (node.name == "font" && !node.text.empty()) {
        // A font's text is a base name that stands for two files; for example, "menufont" adds
        // both "menufont.tga" and "menufont.ini".
        files.push_back(node.text + ".tga");
        files.push_back(node.text + ".ini");
    }
    // Only a data text ending in ".mnu" counts as a file name; other data texts are not checked.
    if (node.name == "data" && node.text.ends_with(".mnu")) {
        files.push_back(node.text);
    }
    if (node.name == "image" && !node.text.empty()) {
        files.push_back(node.text);
    }
    // A shown cursor always loads the fixed "cursor.tga", whatever else the element holds.
    if (node.name == "cursor" && node.HasAttribute("show") &&
        node.GetAttribute("show")->value == "true") {
        files.push_back("cursor.tga");
    }
    // Recurses into every child, so elements at any depth are collected; a name that appears twice
    // is checked twice.
    for (const auto& child : node.Children()) {
        CollectFiles(*child, files);
    }
}

// Each test gets headless graphics installed as the menu services before any Menu loads; the
// destructor puts the earlier instance back.
class ContentLint : public testing::Test {
protected:
    ContentLint()
    {
        // Fills the registry that MenuHandlerRegistry::Find searches, so each file's handler name
        // can be found.
        RegisterMenuScreens();
        XLogManager::Instance()->GetLog()->UseConsoleOutput(false);
        graphics_.InitHeadless(640, 480);
        services_.graphics = &graphics_;
        // SetInstance hands back the instance it replaces, which is kept so the destructor can
        // restore it once services_ and graphics_ go away with the fixture.
        previous_ = MenuServices::SetInstance(&services_);
        // The load-game screen opens only with a save to list.
        testfiles::Write(fs::path(Quellbay::PlayerDataFolder()) / "Lint.sav",
                         "<savegame><difficulty>2</difficulty><players><player slot=\"0\">"
                         "<name>Lint</name><playerobject><name>tessaclamp.xml</name>"
                         "</playerobject></player></players></savegame>");
    }
    ~ContentLint() override { MenuServices::SetInstance(previous_); }

    // The walk is recursive, so menus in subfolders are included; the order is whatever the
    // iterator yields.
    static std::vector<fs::path> MenuFiles()
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
            if (entry.path().extension() == ".mnu") {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    // Member initializers run before the constructor body, so this variable is already set while
    // the body registers screens and writes the save.
    testfiles::ScopedEnv dataDir_{"QUELLBAY_DATA_DIR", QUELLBAY_STAGE_DIR};
    // Headless: pictures are decoded for their sizes, nothing is drawn.
    XGraphics graphics_;
    ScreenServices services_;
    MenuServices* previous_ = nullptr;
};

// Each menu is read twice: as raw XML to get its handler name and count its objects, and through
// Menu::Load, which builds the controls. The handler name must also be a key of kRequiredControls.
TEST_F(ContentLint, EveryMenuLoadsWithItsHandlerAndControls)
{
    const auto files = MenuFiles();
    ASSERT_FALSE(files.empty());
    for (const fs::path& path : files) {
        // Menu::Load takes names relative to resources/, so "resources/sub/x.mnu" becomes
        // "sub/x.mnu".
        const std::string name = fs::relative(path, kResources).string();
        XXMLNode document;
        ASSERT_TRUE(document.Load(path.string())) << name;
        const std::string handler = document.GetChild("menuhandler")->text;
        EXPECT_NE(MenuHandlerRegistry::Find(handler), nullptr) << name << ": " << handler;
        Menu menu;
        // An ASSERT failure ends the whole test, so no menus after the failing one are checked.
        ASSERT_TRUE(menu.Load(name)) << name;
        const auto required = kRequiredControls.find(handler);
        // A handler without an entry in kRequiredControls fails here by name, so adding a screen
        // also means listing its controls.
        ASSERT_NE(required, kRequiredControls.end()) << name << ": no control list for " << handler;
        for (const std::string& control : required->second) {
            EXPECT_NE(menu.GetControl(control), nullptr) << name << ": " << control;
        }
        // Every control of the file was built: none was refused.
        EXPECT_EQ(menu.GetControlNames().size(), document.GetChild("objects")->Children().size())
            << name;
    }
}

TEST_F(ContentLint, EveryFileAMenuNamesExistsWithItsCase)
{
    // kExpectedMissing is empty, so every file named by any menu must exist with its exact case.
    for (const fs::path& path : MenuFiles()) {
        XXMLNode document;
        ASSERT_TRUE(document.Load(path.string()));
        std::vector<std::string> named;
        CollectFiles(document, named);
        for (const std::string& file : named) {
            if (kExpectedMissing.count(file) != 0) {
                continue;
            }
            // EXPECT rather than ASSERT, so one run reports every missing file of every menu.
            EXPECT_TRUE(ExistsExactly(file)) << path.filename() << " names " << file;
        }
    }
}

// The "noopengl" string points at a help page. Its text up to the first '#' must start with
// "resources/", and that 10-character prefix is cut off before the lookup. For example,
// "resources/help/x.htm#gl" is checked as "help/x.htm". With no '#', the whole text is used.
TEST_F(ContentLint, GraphicsHelpStringAndHelpPageExist)
{
    XXMLNode strings;
    ASSERT_TRUE(strings.Load((kResources / "strings.str").string()));
    const XXMLNode* page = strings.FindChildByAttribute("string", "name", "noopengl");
    const std::string target = page->text.substr(0, page->text.find('#'));
    // rfind with position 0 only matches at the start, which makes this a starts-with check.
    ASSERT_EQ(target.rfind("resources/", 0), 0u) << target;
    EXPECT_TRUE(ExistsExactly(target.substr(10))) << target;
    EXPECT_TRUE(ExistsExactly("help/quellbayhelp.htm"));
    EXPECT_TRUE(ExistsExactly("splash.tga"));
}

} // namespace

namespace {

// recipe is the argument given to the picgen tool, and width and height are the size the decoded
// picture must have.
struct PictureCase {
    const char* recipe;
    const char* file; // under resources/
    int width;
    int height;
};

class MenuPictures : public testing::TestWithParam<PictureCase> {};

// Decodes the staged picture and checks its size, then runs the generator again into a scratch
// folder and requires identical bytes, so generation must give the same output on every run.
TEST_P(MenuPictures, SizeAndTheSameBytesOnEveryRun)
{
    const PictureCase& c = GetParam();
    const fs::path staged = kResources / c.file;
    const auto picture = KGraphic::DecodePicture(staged.string(), "TGA");
    ASSERT_TRUE(picture.has_value()) << c.file;
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    const fs::path again = testfiles::Scratch() / c.file;
    // The tool sits beside the stage directory: "<stage parent>/tools/picgen".
    const std::string tool =
        (fs::path(QUELLBAY_STAGE_DIR).parent_path() / "tools" / "picgen").string();
    // As the build runs it, leak-checked in a sanitizer build.
    ASSERT_EQ(std::system((tool + " " + c.recipe + " " + again.string()).c_str()), 0);
    EXPECT_EQ(testfiles::Read(again), testfiles::Read(staged)) << c.recipe;
}

// The recipe becomes the test name, so every recipe must be unique and use only characters that
// gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(
    Content, MenuPictures,
    testing::Values(PictureCase{"mainmenu_back", "mainmenu_back.tga", 640, 480},
                    PictureCase{"splash", "splash.tga", 640, 480},
                    PictureCase{"menu_buttons", "menu_buttons.tga", 660, 34},
                    PictureCase{"menu_buttons_small", "menu_buttons_small.tga", 330, 26},
                    PictureCase{"cursor", "cursor.tga", 32, 32},
                    PictureCase{"options_back", "options_back.tga", 640, 480},
                    PictureCase{"newgame_back", "newgame_back.tga", 640, 480},
                    PictureCase{"loadgame_back", "loadgame_back.tga", 640, 480},
                    PictureCase{"highscores_back", "highscores_back.tga", 640, 480},
                    PictureCase{"credits_back", "credits_back.tga", 640, 480},
                    PictureCase{"list_arrows", "list_arrows.tga", 80, 20},
                    PictureCase{"step_left", "step_left.tga", 72, 24},
                    PictureCase{"step_right", "step_right.tga", 72, 24},
                    PictureCase{"check_box", "check_box.tga", 48, 24},
                    PictureCase{"volume_bar", "volume_bar.tga", 400, 16}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.recipe); });

// RGBA of one pixel.
std::array<int, 4> At(const KPixels& p, int x, int y)
{
    // Pixels are row-major with 4 bytes each. Pixel (30, 20) on the 660-wide sheet starts at
    // (20·660 + 30)·4 = 52920. The cast to size_t comes before the multiply, so large pictures do
    // not overflow int. Callers keep x below the width and y below the height.
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

TEST(MenuPictureLooks, ButtonFramesDifferAndTheCursorIsCutOut)
{
    const auto sheet = KGraphic::DecodePicture((kResources / "menu_buttons.tga").string(), "TGA");
    ASSERT_TRUE(sheet.has_value());
    // The same spot of the normal, focused and disabled plates: three different looks.
    const auto normal = At(*sheet, 30, 20);
    // The 660-wide sheet holds three 220-wide plates, so offsets 0, 220 and 440 pick the same spot
    // on each plate.
    const auto focused = At(*sheet, 220 + 30, 20);
    const auto disabled = At(*sheet, 440 + 30, 20);
    EXPECT_NE(normal, focused);
    EXPECT_NE(normal, disabled);
    EXPECT_NE(focused, disabled);
    EXPECT_EQ(normal[3], 255) << "plates are opaque inside";
    const auto cursor = KGraphic::DecodePicture((kResources / "cursor.tga").string(), "TGA");
    ASSERT_TRUE(cursor.has_value());
    // (31, 0) is the top-right corner of the 32×32 cursor, away from the arrow.
    EXPECT_EQ(At(*cursor, 31, 0)[3], 0) << "transparent around the arrow";
    EXPECT_EQ(At(*cursor, 5, 12)[3], 255) << "the arrow itself is solid";
}

} // namespace
