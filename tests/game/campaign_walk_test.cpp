// Each level of the bundled campaign walked by the bundled character with her own moves, the
// way a player would, from its start through its exit: keys before the doors and containers
// they open, teleporters where the way needs them. The enemies are taken away first: the walk
// checks the way, not the fight. And the hub: she walks into each exit once its completion key
// has opened it, until every level is done and the campaign's end text shows.
#include "Campaign.h"
#include "GameClock.h"
#include "campaign_fixture.h"
#include "level/HubExitTable.h"
#include "level/Level.h"
#include "level/LevelRef.h"
#include "objects/Container.h"
#include "objects/Creature.h"
#include "objects/Door.h"
#include "objects/Exit.h"
#include "objects/GameObject.h"
#include "objects/Player.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <sstream>

namespace campaigntest {
namespace {

// Walks the bundled character through a level with her own moves, the way a player would, once
// the enemies and generators are gone: keys first, then the doors and containers they open, the
// teleporters, and last the exit; the level ends when she has left through it. In a fight she
// keeps her wounds and shoots at every enemy that comes in line with her on the way, as a player
// holding the fire-without-turning key would, and strikes what blocks her step.
class LevelWalker {
public:
    LevelWalker(Level& level, Player& player, bool fight = false)
        : level_(level), player_(player), tess_(*player.GetCharacter()), tile_(level.GetTileSize()),
          fight_(fight)
    {
    }

    int LowestHealth() const { return lowestHealth_; }

    void RemoveEnemies()
    {
        std::vector<GameObject*> all(4096);
        const XRect everything{0, 0, level_.GetWidth() * tile_, level_.GetHeight() * tile_};
        const int count = level_.QueryRect(everything, tess_, all.data(), 4096);
        for (int i = 0; i < count; ++i) {
            GameObject* object = all[static_cast<std::size_t>(i)];
            if ((object->GetTypeId() == ObjectType::kCreature && object != &tess_) ||
                object->GetTypeId() == ObjectType::kGenerator) {
                level_.QueueDelete(object);
            }
        }
        level_.FlushDeleted();
    }

    // Whether she walked into the exit on that grid cell and it took her.
    bool EnterExitAt(const XPoint& cell, std::string& stopped)
    {
        const std::map<XPoint, XPoint, Less> from = Reachable();
        if (from.count(cell) == 0) {
            stopped = "the exit at " + cell.ToString(",") + " is out of reach";
            return false;
        }
        WalkTo(from, cell);
        for (int i = 0; i < 400 && level_.GetNextLevel().empty(); ++i) {
            Tick();
        }
        stopped = level_.GetNextLevel().empty() ? "the exit did not take her" : "";
        return !level_.GetNextLevel().empty();
    }

    // Whether she left through an exit; what stopped her otherwise.
    bool Complete(std::string& stopped)
    {
        std::set<XPoint, Less> usedTeleporters;
        for (int round = 0; round < 60; ++round) {
            if (!level_.GetNextLevel().empty()) {
                return true;
            }
            if (tess_.GetHealth() <= 0) {
                stopped = "she died near cell " + Cell().ToString(",") + ", going for" + trace_;
                return false;
            }
            const std::map<XPoint, XPoint, Less> from = Reachable();
            const auto first = [&](auto wanted) -> XPoint {
                for (const auto& [cell, previous] : from) {
                    if (wanted(cell)) {
                        return cell;
                    }
                }
                return kNowhere;
            };
            const auto beside = [&](auto wanted) -> std::pair<XPoint, XPoint> {
                for (const auto& [cell, previous] : from) {
                    for (int d = 0; d < 8; d += 2) {
                        const XPoint next{cell.x + DirectionTable[d].x,
                                          cell.y + DirectionTable[d].y};
                        if (wanted(next)) {
                            return {cell, next};
                        }
                    }
                }
                return {kNowhere, kNowhere};
            };
            if (const XPoint key = first([&](XPoint c) { return Has(c, ObjectType::kKey); });
                key != kNowhere) {
                WalkTo(from, key);
                continue;
            }
            const auto door = beside([&](XPoint c) {
                const auto* d = dynamic_cast<const Door*>(level_.GridObjectAt(c));
                return d != nullptr && !d->IsOpen() && player_.CountItems(d->GetKeyName()) > 0;
            });
            const auto chest = beside([&](XPoint c) {
                const auto* box = dynamic_cast<const Container*>(Find(c, ObjectType::kContainer));
                return box != nullptr && !box->IsOpened() &&
                       (box->GetKeyName().empty() || player_.CountItems(box->GetKeyName()) > 0);
            });
            for (const auto& [stand, target] : {door, chest}) {
                if (stand != kNowhere) {
                    WalkTo(from, stand);
                    Bump(stand, target);
                    break;
                }
            }
            if (door.first != kNowhere || chest.first != kNowhere) {
                continue;
            }
            if (const XPoint exit = first([&](XPoint c) { return IsGrid(c, ObjectType::kExit); });
                exit != kNowhere) {
                WalkTo(from, exit);
                for (int i = 0; i < 400 && level_.GetNextLevel().empty(); ++i) {
                    Tick();
                }
                if (const auto* door = dynamic_cast<const Exit*>(level_.GridObjectAt(exit))) {
                    trace_ += " exit state " + std::to_string(door->GetState()) + " locked " +
                              std::to_string(door->IsLocked()) + " effect " +
                              std::to_string(tess_.GetEffectState());
                }
                continue;
            }
            if (const XPoint pad = first([&](XPoint c) {
                    return IsGrid(c, ObjectType::kTeleporter) && usedTeleporters.count(c) == 0;
                });
                pad != kNowhere) {
                usedTeleporters.insert(pad);
                WalkTo(from, pad);
                for (int i = 0; i < 200 && Cell() == pad; ++i) {
                    Tick();
                }
                // Off the receiving pad, so that it does not send her back.
                for (int d = 0; d < 8; d += 2) {
                    const XPoint next{Cell().x + DirectionTable[d].x,
                                      Cell().y + DirectionTable[d].y};
                    if (Passable(next) && !IsGrid(next, ObjectType::kTeleporter)) {
                        usedTeleporters.insert(Cell());
                        StepTo(next);
                        break;
                    }
                }
                continue;
            }
            stopped = "nothing left to reach from cell " + Cell().ToString(",") + " with " +
                      std::to_string(player_.GetInventory().size()) + " items";
            return false;
        }
        stopped = "too many rounds:" + trace_;
        return false;
    }

private:
    struct Less {
        bool operator()(const XPoint& a, const XPoint& b) const
        {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        }
    };
    static constexpr XPoint kNowhere{-1, -1};

    XPoint Centre()
    {
        return {tess_.GetRect().x + tess_.GetRect().w / 2,
                tess_.GetRect().y + tess_.GetRect().h / 2};
    }
    XPoint Cell() { return {Centre().x / tile_, Centre().y / tile_}; }

    bool IsGrid(const XPoint& cell, int type) const
    {
        const GameObject* object = level_.GridObjectAt(cell);
        return object != nullptr && object->GetTypeId() == type;
    }
    GameObject* Find(const XPoint& cell, int type)
    {
        GameObject* found[16];
        const int count = level_.QueryRect(
            {cell.x * tile_ + 2, cell.y * tile_ + 2, tile_ - 4, tile_ - 4}, tess_, found, 16);
        for (int i = 0; i < count; ++i) {
            if (found[i]->GetTypeId() == type) {
                return found[i];
            }
        }
        return nullptr;
    }
    bool Has(const XPoint& cell, int type) { return Find(cell, type) != nullptr; }

    bool Passable(const XPoint& cell)
    {
        if (cell.x < 0 || cell.y < 0 || cell.x >= level_.GetWidth() ||
            cell.y >= level_.GetHeight()) {
            return false;
        }
        if (const GameObject* grid = level_.GridObjectAt(cell)) {
            switch (grid->GetTypeId()) {
            case ObjectType::kExit:
            case ObjectType::kTeleporter:
                break;
            case ObjectType::kDoor:
                if (!static_cast<const Door*>(grid)->IsOpen()) {
                    return false;
                }
                break;
            default:
                return false; // walls, and tiles (acid) she keeps off
            }
        }
        for (int type : {ObjectType::kContainer, ObjectType::kInfoCenter, ObjectType::kWall}) {
            if (Has(cell, type)) {
                return false;
            }
        }
        return true;
    }

    // Every cell she can walk to, with the cell she comes from; exits and teleporters end a
    // path (stepping on them acts).
    std::map<XPoint, XPoint, Less> Reachable()
    {
        std::map<XPoint, XPoint, Less> from{{Cell(), Cell()}};
        std::deque<XPoint> open{Cell()};
        while (!open.empty()) {
            const XPoint cell = open.front();
            open.pop_front();
            if (cell != Cell() &&
                (IsGrid(cell, ObjectType::kExit) || IsGrid(cell, ObjectType::kTeleporter))) {
                continue;
            }
            for (int d = 0; d < 8; d += 2) {
                const XPoint next{cell.x + DirectionTable[d].x, cell.y + DirectionTable[d].y};
                if (from.count(next) == 0 && Passable(next)) {
                    from.emplace(next, cell);
                    open.push_back(next);
                }
            }
        }
        return from;
    }

    void WalkTo(const std::map<XPoint, XPoint, Less>& from, XPoint target)
    {
        trace_ += ' ';
        trace_ += target.ToString(",");
        std::vector<XPoint> path;
        for (XPoint cell = target; cell != Cell(); cell = from.at(cell)) {
            path.push_back(cell);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            StepTo(*it);
        }
        trace_ += "->";
        trace_ += Cell().ToString(",");
    }

    // Her own moves towards the middle of the cell, a game tick after each.
    void StepTo(const XPoint& cell)
    {
        const XPoint goal{cell.x * tile_ + tile_ / 2, cell.y * tile_ + tile_ / 2};
        for (int i = 0; i < 120; ++i) {
            const XPoint at = Centre();
            const int dx = goal.x - at.x;
            const int dy = goal.y - at.y;
            if ((std::abs(dx) <= 3 && std::abs(dy) <= 3) || tess_.GetHealth() <= 0) {
                return;
            }
            if (tess_.Move(DirectionOf(std::abs(dx) <= 3 ? 0 : dx, std::abs(dy) <= 3 ? 0 : dy)) ==
                    Creature::kMoveMelee &&
                fight_) {
                tess_.MeleeStrike();
            }
            Tick();
        }
    }

    void Bump(const XPoint& stand, const XPoint& target)
    {
        const int direction = DirectionOf(target.x - stand.x, target.y - stand.y);
        for (int i = 0; i < 200 && !Passable(target); ++i) {
            tess_.Move(direction);
            Tick();
        }
    }

    static int DirectionOf(int dx, int dy)
    {
        for (int d = 0; d < 8; ++d) {
            if (DirectionTable[d].x == (dx > 0) - (dx < 0) &&
                DirectionTable[d].y == (dy > 0) - (dy < 0)) {
                return d;
            }
        }
        return Direction::kNone;
    }

    // Fires at the nearest living enemy or generator in one of her eight directions within her
    // shots' reach.
    void Engage()
    {
        constexpr int kReach = 300;
        constexpr int kInLine = 10;
        const XPoint at = Centre();
        GameObject* found[256];
        const int count = level_.QueryRect({at.x - kReach, at.y - kReach, 2 * kReach, 2 * kReach},
                                           tess_, found, 256);
        int aim = Direction::kNone;
        int nearest = kReach + 1;
        for (int i = 0; i < count; ++i) {
            GameObject& object = *found[i];
            const auto* creature = dynamic_cast<const Creature*>(&object);
            const bool enemy =
                object.GetTypeId() == ObjectType::kGenerator ||
                (creature != nullptr && creature->GetKind() == CreatureKind::kEnemy &&
                 !creature->IsDying() && creature->GetHealth() > 0);
            if (!enemy) {
                continue;
            }
            const XRect r = object.GetRect();
            const int dx = r.x + r.w / 2 - at.x;
            const int dy = r.y + r.h / 2 - at.y;
            const int distance = std::max(std::abs(dx), std::abs(dy));
            const bool inLine = std::abs(dx) <= kInLine || std::abs(dy) <= kInLine ||
                                std::abs(std::abs(dx) - std::abs(dy)) <= kInLine;
            if (inLine && distance < nearest) {
                nearest = distance;
                aim =
                    DirectionOf(std::abs(dx) <= kInLine ? 0 : dx, std::abs(dy) <= kInLine ? 0 : dy);
            }
        }
        if (aim != Direction::kNone) {
            tess_.SetAnimationKey((1 << aim) | AnimationKey::kRanged);
            tess_.FireRanged(aim);
        }
    }

    void Tick()
    {
        if (fight_) {
            Engage();
        } else {
            tess_.SetHealth(tess_.GetMaxHealth()); // the walk checks the way, not the fight
        }
        GameClock::Reset(GameClock::GameTime() + 30, 0, false);
        level_.Draw(); // steps the animations and the dissolves, as every frame does
        level_.Update();
        lowestHealth_ = std::min(lowestHealth_, tess_.GetHealth());
    }

    Level& level_;
    Player& player_;
    Creature& tess_;
    const int tile_;
    const bool fight_;
    int lowestHealth_ = 1 << 30;
    std::string trace_; // what she went for, in order, with where she ended up
};

TEST_F(BundledCampaign, EveryLevelIsWalkedFromItsStartThroughItsExit)
{
    for (const std::string& file : Files(".lvl")) {
        if (file == kHubLevelFile) {
            continue;
        }
        SCOPED_TRACE(file);
        auto game = SessionWithCharacter();
        game->SetLevel(std::make_unique<Level>(game.get()));
        Level& level = *game->GetLevel();
        ASSERT_TRUE(level.Load("0:" + file, game->GetPlayer(0), nullptr, "", 0)) << log.Text();
        LevelWalker walker(level, *game->GetPlayer(0));
        walker.RemoveEnemies();
        std::string stopped;
        EXPECT_TRUE(walker.Complete(stopped)) << stopped;
        EXPECT_EQ(level.GetNextLevel(), "0:" + std::string(kHubLevelFile));
    }
}

// The levels where a new player meets the most, fought through on Normal with every creature and
// generator in place: she leaves through the exit with health to spare.
TEST_F(BundledCampaign, FoughtThroughOnNormalWithHealthToSpare)
{
    constexpr int kToSpare = 50; // of her 100: a new player misses more than she does
    for (const char* file : {"maps\\z1_2.lvl", "maps\\z1_3.lvl"}) {
        SCOPED_TRACE(file);
        auto game = SessionWithCharacter();
        game->SetDifficulty(2);
        game->SetLevel(std::make_unique<Level>(game.get()));
        Level& level = *game->GetLevel();
        ASSERT_TRUE(level.Load("0:" + std::string(file), game->GetPlayer(0), nullptr, "", 0))
            << log.Text();
        level.StartTimeLimit();
        const unsigned started = GameClock::GameTime();
        LevelWalker walker(level, *game->GetPlayer(0), true);
        std::string stopped;
        EXPECT_TRUE(walker.Complete(stopped)) << stopped;
        const Creature& tess = *game->GetPlayer(0)->GetCharacter();
        EXPECT_GE(tess.GetHealth(), kToSpare);
        EXPECT_FALSE(level.IsTimeExpired()) << "the doors opened for her when time ran out";
        std::printf("%s: health %d at the exit (lowest %d) after %u s\n", file, tess.GetHealth(),
                    walker.LowestHealth(), (GameClock::GameTime() - started) / 1000);
    }
}

// The hub's exit of a level on its table cell (the map's cells sit inside the border ring).
const Exit* ExitOnItsCell(const Level& hub, const std::string& levelFile)
{
    for (const HubExit& entry : kHubExitTable) {
        if (levelFile == entry.levelFile) {
            int x = 0;
            int y = 0;
            char comma = 0;
            std::istringstream(entry.cell) >> x >> comma >> y;
            return dynamic_cast<const Exit*>(hub.GridObjectAt({x + 1, y + 1}));
        }
    }
    return nullptr;
}

// One frame a little later; a text that comes up (an info centre's on entering a level) is
// closed as a player would close it.
void NextFrame(Game& game)
{
    GameClock::Reset(GameClock::GameTime() + 100, 0, false);
    game.Frame();
    if (game.IsHelpShown()) {
        game.HideHelp();
        game.Frame();
    }
}

TEST_F(BundledCampaign, HubExitsWalkedIntoInTheOrderTheirKeysAllowUntilTheEndText)
{
    auto game = std::make_unique<Game>(host, true, false);
    ASSERT_TRUE(game->NewGame(kCharacter, "Tess", "hudleft_tessaclamp.tga", nullptr, "", "", "",
                              nullptr, 2, 0, "campaign.xml"))
        << log.Text();
    game->Frame();
    ASSERT_TRUE(game->IsHelpShown()) << "the welcome";
    EXPECT_EQ(game->GetHelpText(), game->GetString(Campaign::kWelcomeString));
    game->HideHelp();

    // Each level in an order its keys allow, with the hub exits that stand open before it.
    struct Step {
        const char* level;
        std::set<std::string> openBefore;
    };
    const Step steps[] = {
        {"maps\\tut_1.lvl", {"maps\\tut_1.lvl"}},
        {"maps\\z1_3.lvl", {"maps\\z1_3.lvl", "maps\\z1_2.lvl"}},
        {"maps\\z1_5.lvl", {"maps\\z1_5.lvl", "maps\\z1_2.lvl"}},
        {"maps\\z1_10.lvl", {"maps\\z1_10.lvl", "maps\\z1_2.lvl"}},
        {"maps\\z1_2.lvl", {"maps\\z1_2.lvl"}},
        {"maps\\z1_7.lvl", {"maps\\z1_7.lvl"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        Level* hub = game->GetLevel();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->IsHub());
        std::set<std::string> open;
        for (const HubExit& entry : kHubExitTable) {
            const Exit* exit = ExitOnItsCell(*hub, entry.levelFile);
            ASSERT_NE(exit, nullptr) << entry.levelFile << " has no exit on its cell";
            if (!exit->IsLocked()) {
                open.insert(entry.levelFile);
            }
        }
        EXPECT_EQ(open, step.openBefore);
        EXPECT_EQ(hub->GetOpenExits(), 6 - static_cast<int>(&step - steps))
            << "exits left to complete";

        Creature* tess = game->GetPlayer(0)->GetCharacter();
        const Exit* door = ExitOnItsCell(*hub, step.level);
        LevelWalker walker(*hub, *game->GetPlayer(0));
        std::string stopped;
        const int tile = hub->GetTileSize();
        const XPoint cell{(door->GetPosition().x + tile / 2) / tile,
                          (door->GetPosition().y + tile / 2) / tile};
        ASSERT_TRUE(walker.EnterExitAt(cell, stopped)) << stopped;
        EXPECT_EQ(hub->GetNextLevel(), step.level);
        NextFrame(*game);
        ASSERT_NE(game->GetLevel(), nullptr) << log.Text();
        ASSERT_EQ(game->GetLevel()->GetLevelFile(), step.level)
            << "paused " << game->IsPaused() << " help " << game->IsHelpShown() << " summary "
            << game->IsSummaryShown() << " in hub " << hub->IsPlayerInLevel(0) << " text "
            << game->GetHelpText() << " end " << game->GetCampaignEndState() << " open "
            << game->GetLevel()->GetOpenExits();
        game->GetLevel()->PlayerLeaveTo(tess, "0:" + std::string(kHubLevelFile), true);
        NextFrame(*game);
        ASSERT_NE(game->GetLevel(), nullptr) << log.Text();
        EXPECT_TRUE(game->GetPlayer(0)->HasCompletedLevel(step.level));
    }
    ASSERT_TRUE(game->GetLevel()->IsHub());
    EXPECT_EQ(game->GetLevel()->GetOpenExits(), 0);
    EXPECT_EQ(game->GetCampaignEndState(), 1);
    game->Frame();
    EXPECT_TRUE(game->IsHelpShown());
    const std::string end = game->GetString(Campaign::kCampaignCompleteString);
    EXPECT_FALSE(end.empty());
    EXPECT_EQ(game->GetHelpText(), end);
    EXPECT_EQ(FailureLines(log.Text()), "");
}

} // namespace
} // namespace campaigntest
