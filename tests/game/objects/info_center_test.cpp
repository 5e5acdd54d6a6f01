// Info centres: the help shown on load once, on a bump unless the same visitor bumps again,
// and the visitor forgotten once nothing overlaps the terminal.
#include "objects/InfoCenter.h"
#include "objects/kinds_fixture.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

// An info-centre file whose showonload element holds showOnLoad, with an idle animation and a
// collides list naming only player.
std::string InfoXml(int showOnLoad)
{
    return "<infocenter name=\"i.xml\">" + SpriteXml("wall.tga") + "<showonload>" +
           std::to_string(showOnLoad) + "</showonload>" + AnimXml("idle", 0, 0) +
           "<collides><object>player</object></collides></infocenter>";
}

class InfoCenterTest : public KindsTest {
protected:
    // Rewrites i.xml and clears the library so each placement loads that text. It then sets the
    // help text and places the terminal on tile (5, 5).
    InfoCenter* PlaceInfo(int showOnLoad)
    {
        root_->WriteResource("i.xml", InfoXml(showOnLoad));
        game_->GetLibrary().Clear();
        InfoCenter* info = Make<InfoCenter>("i.xml");
        EXPECT_NE(info, nullptr);
        if (info != nullptr) {
            info->SetText("Read me");
            EXPECT_TRUE(L().PlaceAtTile({5, 5}, info));
        }
        return info;
    }
};

TEST_F(InfoCenterTest, RefusesAFileWithoutCollidesOrIdle)
{
    for (const char* part : {"<collides>", "name=\"idle\""}) {
        std::string xml = InfoXml(0);
        // Overwrites the first five characters of the part with "<zzzz", so either the collides
        // element or the idle animation's name is lost and GetObject must refuse the file.
        xml.replace(xml.find(part), 5, "<zzzz");
        root_->WriteResource("bad.xml", xml);
        game_->GetLibrary().Clear();
        EXPECT_EQ(game_->GetObject("bad.xml"), nullptr) << part;
    }
}

TEST_F(InfoCenterTest, ShowsOnLoadOnce)
{
    InfoCenter* info = PlaceInfo(1);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->ShowsOnLoad());
    // Two updates yield one help request: the show-on-load fires only once.
    L().Update();
    L().Update();
    EXPECT_EQ(game_->GetHelpRequests(), 1);
    EXPECT_EQ(game_->GetHelpText(), "Read me");
}

TEST_F(InfoCenterTest, VisitorsAndTheReopeningRule)
{
    InfoCenter* info = PlaceInfo(0);
    ASSERT_NE(info, nullptr);
    // Both 16 x 16 players sit at y = 192, touching the lower edge of the tile's 160..191 span
    // without overlapping it. So an update with them there forgets the visitor.
    StandIn* first =
        PlaceStandIn(ObjectType::kCreature, {5 * 32, 6 * 32}, 16, 16, CreatureKind::kPlayer);
    StandIn* second =
        PlaceStandIn(ObjectType::kCreature, {5 * 32 + 16, 6 * 32}, 16, 16, CreatureKind::kPlayer);
    struct Step {
        const char* what;
        GameObject* bumper; // null: an update of the level instead
        int requests;
    };
    // A bump asks for help only when the bumper differs from the remembered visitor. A level
    // update with nothing overlapping clears the visitor, so the first player counts again
    // afterwards.
    const Step steps[] = {
        {"first bump", first, 1},         {"same visitor", first, 1},
        {"other player", second, 2},      {"back to the first", first, 3},
        {"nothing overlaps", nullptr, 3}, {"walks into it again", first, 4},
    };
    for (const Step& s : steps) {
        if (s.bumper != nullptr) {
            info->Activate(s.bumper);
        } else {
            L().Update();
            EXPECT_EQ(info->GetVisitor(), nullptr) << s.what;
        }
        EXPECT_EQ(game_->GetHelpRequests(), s.requests) << s.what;
    }
}

TEST_F(InfoCenterTest, AnOverlappingPlayerKeepsTheVisitor)
{
    InfoCenter* info = PlaceInfo(0);
    ASSERT_NE(info, nullptr);
    // At (168, 168) the player lies inside the tile, so the update keeps it as visitor and the
    // second bump adds no request.
    StandIn* player = PlaceStandIn(ObjectType::kCreature, {5 * 32 + 8, 5 * 32 + 8}, 16, 16,
                                   CreatureKind::kPlayer);
    info->Activate(player);
    L().Update();
    EXPECT_EQ(info->GetVisitor(), player);
    info->Activate(player);
    EXPECT_EQ(game_->GetHelpRequests(), 1);
}

} // namespace
} // namespace objtest
