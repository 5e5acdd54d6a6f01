// The bundled hub as a new game shows it: with one player and with two, no exit and no key may
// stand under a control of the side bar in the first view, or the player cannot see where to go.
#include "Menu.h"
#include "MenuObject.h"
#include "campaign_fixture.h"
#include "level/Level.h"
#include "level/LevelRef.h"
#include "objects/GameObject.h"
#include "objects/Player.h"

namespace campaigntest {
namespace {

// What of the level's exits and keys lies under a visible side-bar control at the camera.
std::string CoveredByTheSideBar(Level& level)
{
    const Menu* bar = level.GetSideBar();
    if (bar == nullptr) {
        return "no side bar";
    }
    const XRect view{0, 0, level.GetViewSize().x, level.GetViewSize().y};
    std::vector<GameObject*> shown;
    for (int y = 0; y < level.GetHeight(); ++y) {
        for (int x = 0; x < level.GetWidth(); ++x) {
            if (GameObject* object = level.GridObjectAt({x, y})) {
                shown.push_back(object);
            }
        }
    }
    for (GameObject* object : level.ActiveObjects()) {
        shown.push_back(object);
    }
    std::string covered;
    for (GameObject* object : shown) {
        if (object->GetTypeId() != ObjectType::kExit && object->GetTypeId() != ObjectType::kKey) {
            continue;
        }
        XRect onScreen = object->GetRect();
        onScreen.x -= level.GetCamera().x;
        onScreen.y -= level.GetCamera().y;
        if (!onScreen.Intersects(view)) {
            continue;
        }
        for (const std::string& name : bar->GetControlNames()) {
            MenuObject* control = bar->GetControl(name);
            if (control != nullptr && control->IsVisible() &&
                control->GetPosition().Intersects(onScreen)) {
                covered += "the " +
                           std::string(object->GetTypeId() == ObjectType::kExit ? "exit" : "key") +
                           " at " + onScreen.ToString(",") + " under " + name + "\n";
            }
        }
    }
    return covered;
}

TEST_F(BundledCampaign, NoHubExitOrKeyStandsUnderTheSideBarAtTheStart)
{
    for (const bool two : {false, true}) {
        SCOPED_TRACE(two ? "two players" : "one player");
        auto game = SessionWithCharacter();
        if (two) {
            auto second = std::make_unique<Player>();
            ASSERT_TRUE(second->CreateCharacter(std::string("resources\\") + kCharacter, "Ada"));
            second->SetHudLeft("hudleft_tessaclamp.tga");
            game->SetPlayer(1, std::move(second));
        }
        game->SetLevel(std::make_unique<Level>(game.get()));
        Level& hub = *game->GetLevel();
        ASSERT_TRUE(hub.Load("0:" + std::string(kHubLevelFile), game->GetPlayer(0),
                             game->GetPlayer(1), "", 0))
            << log.Text();
        ASSERT_TRUE(hub.IsHub());
        hub.UpdateCamera();
        EXPECT_EQ(CoveredByTheSideBar(hub), "") << "camera " << hub.GetCamera().ToString(",");
    }
}

} // namespace
} // namespace campaigntest
