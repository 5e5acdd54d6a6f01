/*
 * Sets up the fixture that all the campaign checks share. The constructor prepares a headless
 * 640×480 display, registers the menu handlers a session asks for by name, registers the built-in
 * object kinds and puts the game clock at a fixed time. Files lists bundled data files under the
 * names the data uses for them. SessionWithCharacter builds on that state to give a session that
 * has the campaign read and one player, with no level loaded. FailureLines is called at the end of
 * a check and picks out the log lines where a loader could not use something.
 */
#include "campaign_fixture.h"

#include "Campaign.h"
#include "GameClock.h"
#include "MenuHandler.h"
#include "objects/ObjectLibrary.h"
#include "objects/Player.h"

#include <algorithm>
#include <sstream>

namespace fs = std::filesystem;

namespace campaigntest {

namespace {

// The session's screens without their behaviour: the lint needs their files, not their looks.
class PassiveHandler : public MenuHandler {
public:
    // Keeps only the handler's name, so a session that looks a handler up finds it.
    explicit PassiveHandler(const char* name) : MenuHandler(name) {}
    // Init and Update both always report success, so a screen never fails for lack of real
    // behaviour.
    bool Init(Menu*) override { return true; }
    bool Update(Menu*) override { return true; }
};

void RegisterSessionHandlers()
{
    // Made once and kept for the whole run because they are static; every fixture construction
    // calls Register on the same four objects again.
    static PassiveHandler handlers[] = {
        PassiveHandler("loadingmenuhandler"), PassiveHandler("popuphelpmenuhandler"),
        PassiveHandler("pausemenuhandler"), PassiveHandler("sidebarhandler")};
    for (PassiveHandler& handler : handlers) {
        handler.Register();
    }
}

} // namespace

// Lines of the log that tell of something the loaders could not use.
std::string FailureLines(const std::string& log)
{
    // Both casings of "failed" and "missing" are listed because find is case-sensitive.
    static const char* const kSigns[] = {"refused", "Failed",  "failed",    "cannot", "no texture",
                                         "missing", "Missing", "not found", "unknown"};
    std::string lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find("was not found in node") != std::string::npos) {
            // This is checked first, so such a line is dropped even when it also contains "not
            // found".
            continue; // a creature asks for every animation its kind may have
        }
        for (const char* sign : kSigns) {
            if (line.find(sign) != std::string::npos) {
                lines += line + "\n";
                // Stops at the first sign that matches, so a line holding two signs is added once.
                break;
            }
        }
    }
    return lines;
}

BundledCampaign::BundledCampaign()
{
    graphics.InitHeadless(640, 480);
    RegisterSessionHandlers();
    ObjectLibrary::RegisterBuiltInKinds();
    GameClock::Reset(100000, 0, false);
}

std::vector<std::string> BundledCampaign::Files(const std::string& extension) const
{
    std::vector<std::string> files;
    // Walks every subdirectory. The extension must include its dot, for example ".lvl", because
    // that is the form path::extension returns.
    for (const auto& entry : fs::recursive_directory_iterator(resources)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            std::string name = fs::relative(entry.path(), resources).generic_string();
            // resources/maps/z1_2.lvl becomes "maps\z1_2.lvl", which is the form the levels and
            // the campaign name files in.
            std::replace(name.begin(), name.end(), '/', '\\');
            files.push_back(name);
        }
    }
    // Sorting gives the same order on every platform. It is plain string order, so
    // "maps\z1_10.lvl" comes before "maps\z1_2.lvl".
    std::sort(files.begin(), files.end());
    return files;
}

std::unique_ptr<Game> BundledCampaign::SessionWithCharacter()
{
    auto game = std::make_unique<Game>(host);
    auto player = std::make_unique<Player>();
    // EXPECT rather than ASSERT, so a failed load is reported and the session is still returned.
    EXPECT_TRUE(player->CreateCharacter(std::string("resources\\") + kCharacter, "Tess"))
        << log.Text();
    EXPECT_TRUE(ReadCampaign(Campaign::kFileName, game->GetCampaign())) << log.Text();
    player->SetHudLeft("hudleft_tessaclamp.tga");
    // The game takes ownership of the player, who goes in slot 0.
    game->SetPlayer(0, std::move(player));
    return game;
}

} // namespace campaigntest
