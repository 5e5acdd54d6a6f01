// The bundled side bar as a two-player level builds it, and the pictures of the power-ups the
// players wear that the level draws over it: nothing one of them draws may cover another, or a
// score of 5010 reads "5 0" while a power-up runs.
#include "Menu.h"
#include "MenuObject.h"
#include "MenuTextBox.h"
#include "XFont.h"
#include "XSprite.h"
#include "XXMLNode.h"
#include "campaign_fixture.h"
#include "level/Level.h"
#include "level/LevelKinds.h"
#include "level/LevelRef.h"
#include "objects/Animation.h"
#include "objects/Player.h"
#include "objects/PowerUp.h"

namespace campaigntest {
namespace {

struct CoveredArea {
    std::string owner; // the control or power-up picture
    std::string what;
    XRect rect;
};

// Each control's rectangle and, for a text box, the band its glyphs are drawn in: from half a
// font cell above its text rectangle, one cell high, cut at the rectangle's right edge.
std::vector<CoveredArea> ControlAreas(Menu& bar, const XXMLNode& document)
{
    std::vector<CoveredArea> areas;
    for (const auto& element : document.GetChild("objects")->Children()) {
        const std::string name = element->GetAttribute("name")->value;
        MenuObject* control = bar.GetControl(name);
        EXPECT_NE(control, nullptr) << name;
        if (control == nullptr) {
            continue;
        }
        areas.push_back({name, "rectangle", control->GetPosition()});
        if (const auto* box = dynamic_cast<const MenuTextBox*>(control)) {
            const XFont* font = bar.GetFont(element->GetChild("font")->text);
            EXPECT_GT(font->GetCellSize(), 0) << name;
            const XRect& text = box->GetTextRect();
            areas.push_back({name,
                             "text",
                             {text.x, text.y - font->GetHalfCell(), text.w, font->GetCellSize()}});
        }
    }
    return areas;
}

// Every place a bundled power-up pictured in the side bar may cover: at each point a player's
// pictures may take, its time bar and its frame as each of its animations draws it there.
std::vector<CoveredArea> PowerUpPictureAreas(Game& game, const std::vector<std::string>& files,
                                             const std::filesystem::path& resources)
{
    std::vector<CoveredArea> areas;
    for (const std::string& file : files) {
        XXMLNode document;
        EXPECT_TRUE(
            document.Load((resources / std::filesystem::path(file).generic_string()).string()));
        if (document.name != "powerup") {
            continue;
        }
        std::unique_ptr<GameObject> object(game.GetObject(file));
        auto* powerUp = dynamic_cast<PowerUp*>(object.get());
        EXPECT_NE(powerUp, nullptr) << file;
        if (powerUp == nullptr || powerUp->GetPowerUpType() != PowerUp::kTimed ||
            DrawsOnWearer(*powerUp)) {
            continue; // never worn, or drawn over its wearer
        }
        for (const int slot : {0, 1}) {
            for (const XPoint& point : Level::PowerUpPicturePoints(slot)) {
                const std::string at = file + " of player " + std::to_string(slot + 1) + " at " +
                                       std::to_string(point.x) + "," + std::to_string(point.y);
                areas.push_back({at, "time bar", Level::PowerUpTimeBar(point)});
                for (int i = 0; i < powerUp->GetAnimationCount(); ++i) {
                    powerUp->SetCurrentAnimationIndex(i);
                    const XPoint centre = powerUp->GetCurrentAnimation()->StoreCentre();
                    const XSprite* sheet = powerUp->CurrentSheet();
                    EXPECT_NE(sheet, nullptr) << file;
                    if (sheet == nullptr) {
                        continue;
                    }
                    areas.push_back({at,
                                     "animation " + std::to_string(i),
                                     {point.x - centre.x, point.y - centre.y,
                                      sheet->GetFrameWidth(), sheet->GetFrameHeight()}});
                }
            }
        }
    }
    return areas;
}

// One line for each pair of areas of different owners that overlap.
std::string Overlaps(const std::vector<CoveredArea>& first, const std::vector<CoveredArea>& second)
{
    std::string lines;
    for (const CoveredArea& a : first) {
        for (const CoveredArea& b : second) {
            if (a.owner != b.owner && a.rect.Intersects(b.rect)) {
                lines += a.owner + " (" + a.what + " " + a.rect.ToString(",") + ") covers " +
                         b.owner + " (" + b.what + " " + b.rect.ToString(",") + ")\n";
            }
        }
    }
    return lines;
}

// The controls as the file places them, then as each bundled level with two players shows
// them (a level without crystals moves its timer down into their place).
TEST_F(BundledCampaign, PowerUpPicturesAndSideBarControlsCoverNothingOfEachOther)
{
    XXMLNode document;
    ASSERT_TRUE(document.Load((resources / "sidebar.mnu").string()));
    auto game = SessionWithCharacter();
    const std::vector<CoveredArea> pictures = PowerUpPictureAreas(*game, Files(".xml"), resources);
    ASSERT_FALSE(pictures.empty()) << "no bundled power-up is pictured in the side bar";
    const auto check = [&](Menu& bar) {
        const std::vector<CoveredArea> controls = ControlAreas(bar, document);
        ASSERT_GT(controls.size(), 30u);
        EXPECT_EQ(Overlaps(pictures, controls), "");
        EXPECT_EQ(Overlaps(controls, controls), "");
    };
    {
        SCOPED_TRACE("sidebar.mnu");
        Menu bar;
        ASSERT_TRUE(bar.Init(document)) << log.Text();
        check(bar);
    }
    for (const std::string& file : Files(".lvl")) {
        SCOPED_TRACE(file);
        auto session = SessionWithCharacter();
        auto second = std::make_unique<Player>();
        ASSERT_TRUE(second->CreateCharacter(std::string("resources\\") + kCharacter, "Ada"));
        second->SetHudLeft("hudleft_tessaclamp.tga");
        session->SetPlayer(1, std::move(second));
        session->SetLevel(std::make_unique<Level>(session.get()));
        Level& level = *session->GetLevel();
        ASSERT_TRUE(level.Load("0:" + file, session->GetPlayer(0), session->GetPlayer(1), "", 0))
            << log.Text();
        ASSERT_NE(level.GetSideBar(), nullptr);
        check(*level.GetSideBar());
    }
}

} // namespace
} // namespace campaigntest
