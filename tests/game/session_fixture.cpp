/*
 * Builds the scratch data root each session test runs on, and the helpers that fill it. The
 * constructor registers do-nothing handlers under the names the menu files declare, resets the
 * game clock, and writes the four session menus, a picture, the wall, hero and beast objects, an
 * exit file and a two-song playlist. WriteLevel and WriteCampaign add per-test levels and the
 * campaign.xml that NewSession asks for, so a campaign must be written before a session starts.
 * UseExitStandIns and the destructor switch how an exit kind is made while a test runs.
 */
#include "session_fixture.h"

#include "GameClock.h"
#include "Menu.h"
#include "objects/ObjectLibrary.h"

#include <filesystem>

namespace sessiontest {

namespace {

// The session's menus need their handlers; the game's tests have none of the screens.
class PassiveHandler : public MenuHandler {
public:
    explicit PassiveHandler(const char* name) : MenuHandler(name) {}
    // Init and Update only report success; no handler drives the menus' controls.
    bool Init(Menu*) override { return true; }
    bool Update(Menu*) override { return true; }
};

void RegisterHandlers()
{
    // Static, so the registered handler objects outlive every fixture; each construction calls
    // Register on the same four objects again.
    static PassiveHandler handlers[] = {
        PassiveHandler("loadingmenuhandler"), PassiveHandler("popuphelpmenuhandler"),
        PassiveHandler("pausemenuhandler"), PassiveHandler("sidebarhandler")};
    for (PassiveHandler& handler : handlers) {
        handler.Register();
    }
}

// A read-only, empty text box at height y; the multi-line form is used for the summary and help
// boxes below.
std::string TextBox(const std::string& name, int y, bool multiLine = false)
{
    return "<textbox name=\"" + name + "\"><pos>0," + std::to_string(y) +
           "</pos><size>200,40</size><visible>1</visible><text></text><backimage></backimage>"
           "<font></font><readonly>1</readonly>" +
           (multiLine ? "<multiline>1</multiline>" : "") + "</textbox>";
}

// A horizontal bar from 0 to max, starting at 0.
std::string Bar(const std::string& name, int max)
{
    return "<progressbar name=\"" + name +
           "\"><pos>0,0</pos><size>128,16</size><visible>1</visible><maxval>" +
           std::to_string(max) +
           "</maxval><minval>0</minval><value>0</value><progressrect>3,2,122,12</progressrect>"
           "<orientation>h</orientation></progressbar>";
}

std::string Button(const std::string& name, int y)
{
    return "<button name=\"" + name + "\"><pos>0," + std::to_string(y) +
           "</pos><size>100,20</size><visible>1</visible></button>";
}

// The handler name must match one registered by RegisterHandlers; objects is the controls' XML
// joined together.
std::string MenuFile(const std::string& handler, const std::string& objects)
{
    return "<menu name=\"m\"><position>0,0</position><size>640,480</size>"
           "<backcolor>000000</backcolor><menuhandler>" +
           handler + "</menuhandler><objects>" + objects + "</objects></menu>";
}

} // namespace

SessionTest::SessionTest()
{
    RegisterHandlers();
    // Game time starts at 100000 with the clock running; tests read GameTime and step forward from
    // it.
    GameClock::Reset(100000, 0, false);
    // The maps folder exists before any level or map is written into it.
    std::filesystem::create_directories(root_.Folder() + "/resources/maps");
    root_.WritePicture("sheet.tga", 512, 32);
    root_.WriteResource(
        "mnu_loading.mnu",
        MenuFile("loadingmenuhandler",
                 Bar("pb_loading", 100) + TextBox("txt_levelname", 0) +
                     TextBox("txt_summary1", 40, true) + TextBox("txt_summary2", 80, true) +
                     TextBox("txt_playername1", 120) + TextBox("txt_playername2", 160) +
                     TextBox("txt_pressakey", 200)));
    root_.WriteResource("mnu_helppopup.mnu",
                        MenuFile("popuphelpmenuhandler",
                                 TextBox("txt_helpbox", 0, true) + Button("btn_popupclose", 100)));
    root_.WriteResource(
        "mnu_pause.mnu",
        MenuFile("pausemenuhandler", TextBox("txt_levelname", 0) + Button("btn_continuegame", 50) +
                                         Button("btn_restart", 100) + Button("btn_endlevel", 150) +
                                         Button("btn_exitgame", 205)));
    // Fifteen key image boxes, img_p1_key1 to img_p1_key15, for the sidebar.
    std::string keys;
    for (int k = 1; k <= 15; ++k) {
        keys += "<imagebox name=\"img_p1_key" + std::to_string(k) +
                "\"><pos>0,0</pos><size>16,16</size><visible>1</visible></imagebox>";
    }
    root_.WriteResource(
        "sidebar.mnu",
        MenuFile("sidebarhandler", Bar("pb_p1_health", 100) + Bar("pb_p2_health", 100) +
                                       Bar("pb_p1_specials", 10) + Bar("pb_p2_specials", 10) +
                                       Bar("pb_crystals", 10) + TextBox("txt_p1_score", 0) +
                                       TextBox("txt_p2_score", 20) + TextBox("timer", 40) + keys));
    root_.WriteResource("wall.xml", objtest::WallXml());
    objtest::CreatureRecipe hero;
    // Only the hero's recipe is given a name; the beast keeps the recipe's defaults.
    hero.name = "hero.xml";
    root_.WriteResource("hero.xml", objtest::CreatureXml(hero));
    objtest::CreatureRecipe beast;
    root_.WriteResource("beast.xml", objtest::CreatureXml(beast));
    // A bare exit element: what it turns into depends on the exit kind registered at the time.
    root_.WriteResource("exit.xml", "<exit/>");
    // Two songs; a new session is expected to start the rotation at b.ogg.
    root_.WriteResource("playlist.pl", "<playlist><song>a.ogg</song><song>b.ogg</song></playlist>");
}

SessionTest::~SessionTest()
{
    // Files give no exit objects outside this fixture.
    ObjectLibrary::RegisterKind(
        {"exit", ObjectType::kExit, nullptr, CopyObjectAs<objtest::StandIn>});
}

void SessionTest::UseExitStandIns()
{
    // The unary plus turns the captureless lambda into a plain function pointer for the factory
    // slot; each exit read from a file becomes a 32 x 32 StandIn.
    ObjectLibrary::RegisterKind(
        {"exit", ObjectType::kExit,
         +[]() -> GameObject* { return new objtest::StandIn(ObjectType::kExit, 32, 32); },
         CopyObjectAs<objtest::StandIn>});
}

void SessionTest::WriteLevel(const std::string& name, int width, int height, int layers,
                             const std::vector<MapCell>& cells, const std::string& attributes,
                             const std::string& elements, const std::string& startPositions)
{
    // One byte per cell, zero for an empty cell, laid out layer by layer and row by row: index =
    // layer·width·height + y·width + x. The hub's exit at layer 0, x 1, y 3 on a 4-wide map lands
    // at 3·4 + 1 = 13. Each id is stored as one char, so ids must fit in a byte.
    std::string map(static_cast<std::size_t>(width * height * layers), '\0');
    for (const MapCell& c : cells) {
        map[static_cast<std::size_t>(c.layer * width * height + c.y * width + c.x)] =
            static_cast<char>(c.id);
    }
    root_.WriteResource("maps/" + name + ".map", map);
    // The .lvl names the map by a backslash path and indexes wall, beast and exit as 1, 2 and 3;
    // an empty <exits /> is added only when the caller's elements bring none, so a level never
    // holds two.
    root_.WriteResource(
        "maps/" + name + ".lvl",
        "<level friendlyname=\"" + name + "\" " + attributes +
            "><index><object id=\"1\" file=\"wall.xml\" /><object id=\"2\" file=\"beast.xml\" />"
            "<object id=\"3\" file=\"exit.xml\" /></index><map width=\"" +
            std::to_string(width) + "\" height=\"" + std::to_string(height) +
            "\" tilesize=\"32\" regionsize=\"4\" layers=\"" + std::to_string(layers) +
            "\" floor=\"floor.tga\">maps\\" + name + ".map</map>" +
            (elements.find("<exits") == std::string::npos ? "<exits />" : "") + elements +
            "<dropindex /><startpos>" + startPositions + "</startpos></level>");
}

void SessionTest::WriteCampaign(const std::string& hub)
{
    // Strings 5 and 100 are the texts the session shows as the welcome and at the campaign's end.
    root_.WriteResource("campaign.xml", "<campaign><hub>" + hub +
                                            "</hub><strings><string id=\"5\">Welcome</string>"
                                            "<string id=\"100\">All done</string></strings>"
                                            "</campaign>");
}

std::unique_ptr<Game> SessionTest::NewSession(bool two, int difficulty)
{
    // Both players' data are passed on every call, with two handed to the Game; a refused NewGame
    // yields nullptr for the tests to assert on.
    auto game = std::make_unique<Game>(host_, true, two);
    if (!game->NewGame("hero.xml", "Ann", "hudleft.tga", nullptr, "hero.xml", "Bob", "hudright.tga",
                       nullptr, difficulty, 0, "campaign.xml")) {
        return nullptr;
    }
    return game;
}

} // namespace sessiontest
