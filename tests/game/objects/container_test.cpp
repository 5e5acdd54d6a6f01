// Containers: opening rules, where and when the content is released, the fallback drop at the
// end of the opening, and a drop forced onto an occupied spot.
#include "XXMLNode.h"
#include "objects/Container.h"
#include "objects/kinds_fixture.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

// A container whose content the test hands over, as the level loader's "drop" would.
class Chest : public Container {
public:
    void GiveDropForTest(GameObject* content)
    {
        delete drop_;
        drop_ = content;
    }
};

// Content that collides with players, so that it can land on one.
StandIn* NewContent()
{
    StandIn* content = new StandIn(ObjectType::kPowerUp, 8, 8);
    content->SetCollisionMask(0x1);
    return content;
}

class ContainerTest : public KindsTest {
protected:
    Chest* PlaceContainer(const std::string& openKey, const std::string& offset, int actionFrame,
                          const XPoint& point)
    {
        auto* chest = new Chest();
        EXPECT_TRUE(chest->LoadFromNode(XXMLNode(ContainerXml(openKey, offset, actionFrame))));
        EXPECT_TRUE(L().PlaceAt(point, chest, true));
        return chest;
    }
};

TEST_F(ContainerTest, LoadsAndRefusesMissingParts)
{
    root_->WriteResource("c.xml", ContainerXml("goldkey.xml", "3,-7"));
    std::unique_ptr<Container> chest(Make<Container>("c.xml"));
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->GetKeyName(), "goldkey.xml");
    EXPECT_EQ(chest->GetDropOffset(), (XPoint{3, -7}));
    EXPECT_FALSE(chest->IsOpened());
    for (const char* part : {"<dropoffset>", "name=\"closing\"", "<closekey>"}) {
        std::string xml = ContainerXml("", "0,0");
        xml.replace(xml.find(part), 5, "<zzzz");
        root_->WriteResource("bad.xml", xml);
        game_->GetLibrary().Clear();
        EXPECT_EQ(game_->GetObject("bad.xml"), nullptr) << part;
    }
}

TEST_F(ContainerTest, OpensOnceWithItsKeyName)
{
    Chest* chest = PlaceContainer("gold", "0,0", 3, {64, 64});
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(chest->Open("", true));
    EXPECT_FALSE(chest->Open("Gold", true));
    EXPECT_FALSE(chest->IsOpened());
    EXPECT_TRUE(chest->Open("gold", true));
    EXPECT_EQ(chest->GetCurrentAnimationIndex(), DoorState::kOpening);
    EXPECT_FALSE(chest->Open("gold", true)) << "opened already";
}

TEST_F(ContainerTest, ReleasesTheContentAtTheActionFrame)
{
    // Centre (64 + 16, 64 + 16) plus the offset (0, 40): an 8 x 8 drop centred at (80, 120).
    Chest* chest = PlaceContainer("", "0,40", 3, {64, 64});
    ASSERT_NE(chest, nullptr);
    StandIn* content = NewContent();
    chest->GiveDropForTest(content);
    ASSERT_TRUE(chest->Open("", true));
    struct Step {
        int frame; // shown after the advance
        bool released;
    };
    for (const Step s : {Step{1, false}, Step{2, false}, Step{3, true}}) {
        Advance(1);
        L().Update();
        EXPECT_EQ(chest->GetDrop() == nullptr, s.released) << "frame " << s.frame;
    }
    EXPECT_TRUE(content->IsListed());
    EXPECT_EQ(content->GetPosition(), (XPoint{76, 116}));
    Advance(3);
    L().Update();
    EXPECT_EQ(chest->GetCurrentAnimationIndex(), DoorState::kOpen);
}

TEST_F(ContainerTest, FallbackDropWhenTheActionFrameNeverComes)
{
    Chest* chest = PlaceContainer("", "0,0", -1, {64, 64});
    ASSERT_NE(chest, nullptr);
    StandIn* content = NewContent();
    chest->GiveDropForTest(content);
    ASSERT_TRUE(chest->Open("", false));
    // Without an action frame the "reached" report comes at the start position: the content
    // is released on the first update.
    L().Update();
    EXPECT_EQ(chest->GetDrop(), nullptr);
    EXPECT_TRUE(content->IsListed()) << "dropped onto the container itself, forced";
}

TEST_F(ContainerTest, ContentPlacedOntoSomethingBelongsToTheLevelOnly)
{
    Chest* chest = PlaceContainer("", "0,32", 3, {64, 64});
    ASSERT_NE(chest, nullptr);
    PlaceStandIn(ObjectType::kCreature, {74, 104}, 16, 16, CreatureKind::kPlayer);
    StandIn* content = NewContent();
    chest->GiveDropForTest(content);
    ASSERT_TRUE(chest->Open("", true));
    Advance(3);
    L().Update();
    EXPECT_TRUE(content->IsListed());
    EXPECT_EQ(content->GetPosition(), (XPoint{76, 108}));
    EXPECT_GT(L().GetResultCount(), 0) << "it landed on the player";
    EXPECT_EQ(chest->GetDrop(), nullptr) << "the level owns it; the container must let go";
    Advance(3);
    L().Update();
    EXPECT_EQ(chest->GetCurrentAnimationIndex(), DoorState::kOpen);
    // Deleting the level deletes the content once (the sanitiser build catches a second).
}

TEST_F(ContainerTest, ContentOutsideTheLevelStaysWithTheContainer)
{
    Chest* chest = PlaceContainer("", "-200,0", 3, {64, 64});
    ASSERT_NE(chest, nullptr);
    StandIn* content = NewContent();
    chest->GiveDropForTest(content);
    ASSERT_TRUE(chest->Open("", true));
    Advance(6);
    L().Update();
    EXPECT_EQ(chest->GetDrop(), content);
    EXPECT_FALSE(content->IsListed());
    EXPECT_EQ(chest->GetCurrentAnimationIndex(), DoorState::kOpen);
}

} // namespace
} // namespace objtest
