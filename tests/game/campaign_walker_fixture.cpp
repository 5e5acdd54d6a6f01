/*
 * Walks a player's character through a loaded level, frame by frame, so that tests can check a
 * level can be finished. Reachable runs a breadth-first search from her current cell that maps
 * each cell it reaches to the cell it came from. WalkTo follows that chain back from a target and
 * steps along it with StepTo. Complete repeats rounds that each rebuild the map and pick one goal:
 * a key, then a door or chest she can open, then an exit, then an unused teleporter. Every
 * movement advances time through Tick, which either shoots at enemies in line or refills her
 * health, then plays one frame.
 */
#include "campaign_walker.h"

#include "GameClock.h"
#include "objects/Container.h"
#include "objects/Door.h"
#include "objects/Exit.h"
#include "objects/GameObject.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

namespace campaigntest {

// Sets game time forward by exactly kFramePeriod instead of reading the system clock, so every
// frame of a walk covers the same game time; Update runs before Draw.
void PlayOneFrame(Level& level)
{
    GameClock::Reset(GameClock::GameTime() + kFramePeriod, 0, false);
    level.Update();
    level.Draw();
}

// tess_ binds to the player's character, so the player must already have one; tile_ is the pixel
// size of one cell.
LevelWalker::LevelWalker(Level& level, Player& player, bool fight)
    : level_(level), player_(player), tess_(*player.GetCharacter()), tile_(level.GetTileSize()),
      fight_(fight)
{
}

void LevelWalker::RemoveEnemies()
{
    // The query covers the whole level in pixels and returns at most 4096 objects; any beyond that
    // are never seen.
    std::vector<GameObject*> all(4096);
    const XRect everything{0, 0, level_.GetWidth() * tile_, level_.GetHeight() * tile_};
    const int count = level_.QueryRect(everything, tess_, all.data(), 4096);
    for (int i = 0; i < count; ++i) {
        GameObject* object = all[static_cast<std::size_t>(i)];
        // Every creature except her and every generator is queued, and FlushDeleted removes them
        // only after the scan is done.
        if ((object->GetTypeId() == ObjectType::kCreature && object != &tess_) ||
            object->GetTypeId() == ObjectType::kGenerator) {
            level_.QueueDelete(object);
        }
    }
    level_.FlushDeleted();
}

// Returns true only once the level names a next level; stopped is set to the reason on failure and
// emptied on success.
bool LevelWalker::EnterExitAt(const XPoint& cell, std::string& stopped)
{
    const Paths from = Reachable();
    if (from.count(cell) == 0) {
        stopped = "the exit at " + cell.ToString(",") + " is out of reach";
        return false;
    }
    WalkTo(from, cell);
    // Waits at most 400 frames on the exit for the level change.
    for (int i = 0; i < 400 && level_.GetNextLevel().empty(); ++i) {
        Tick();
    }
    stopped = level_.GetNextLevel().empty() ? "the exit did not take her" : "";
    return !level_.GetNextLevel().empty();
}

// Each round either returns, or does one action and starts over, so the next round's paths see any
// door opened, key taken or enemy killed.
bool LevelWalker::Complete(std::string& stopped)
{
    // Holds both sending and receiving pads already used, so no pad is tried twice.
    std::set<XPoint, Less> usedTeleporters;
    for (int round = 0; round < 120; ++round) {
        if (!level_.GetNextLevel().empty()) {
            return true;
        }
        if (tess_.GetHealth() <= 0) {
            stopped = "she died near cell " + Cell().ToString(",") + ", going for" + trace_;
            return false;
        }
        const Paths from = Reachable();
        // Returns the first matching cell in the iteration order of Paths, which need not be the
        // nearest one.
        const auto first = [&](auto wanted) -> XPoint {
            for (const auto& [cell, previous] : from) {
                if (wanted(cell)) {
                    return cell;
                }
            }
            return kNowhere;
        };
        // Looks for a reachable cell with a matching neighbour in one of the four directions
        // stepped by d, and returns both the cell to stand on and that neighbour.
        const auto beside = [&](auto wanted) -> std::pair<XPoint, XPoint> {
            for (const auto& [cell, previous] : from) {
                for (int d = 0; d < 8; d += 2) {
                    const XPoint next{cell.x + DirectionTable[d].x, cell.y + DirectionTable[d].y};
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
        // A door counts only while it is closed and the inventory holds its key.
        const auto door = beside([&](XPoint c) {
            const auto* d = dynamic_cast<const Door*>(level_.GridObjectAt(c));
            return d != nullptr && !d->IsOpen() && player_.CountItems(d->GetKeyName()) > 0;
        });
        // A chest counts while it is unopened and either needs no key or its key is held.
        const auto chest = beside([&](XPoint c) {
            const auto* box = dynamic_cast<const Container*>(Find(c, ObjectType::kContainer));
            return box != nullptr && !box->IsOpened() &&
                   (box->GetKeyName().empty() || player_.CountItems(box->GetKeyName()) > 0);
        });
        // The door is tried before the chest, and only one of them is bumped per round.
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
            const auto* way = dynamic_cast<const Exit*>(level_.GridObjectAt(exit));
            // When the exit waits for every enemy to die, she hunts the nearest reachable one and
            // fights for 20 frames; with none reachable she heads for the exit anyway.
            if (fight_ && way != nullptr && way->IsLocked() && way->UnlocksWhenAllDead()) {
                if (const XPoint prey = NearestEnemyCell(from); prey != kNowhere) {
                    WalkTo(from, prey);
                    for (int i = 0; i < 20; ++i) {
                        Tick();
                    }
                    continue;
                }
            }
            WalkTo(from, exit);
            for (int i = 0; i < 400 && level_.GetNextLevel().empty(); ++i) {
                Tick();
            }
            // Exit state, lock and her effect state are added to trace_ so that a later failure
            // message shows why the exit did not take her.
            if (way != nullptr) {
                trace_ += " exit state " + std::to_string(way->GetState()) + " locked " +
                          std::to_string(way->IsLocked()) + " effect " +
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
            // Waits up to 200 frames while she is still standing on the pad she walked onto.
            for (int i = 0; i < 200 && Cell() == pad; ++i) {
                Tick();
            }
            // Off the receiving pad, so that it does not send her back.
            for (int d = 0; d < 8; d += 2) {
                const XPoint next{Cell().x + DirectionTable[d].x, Cell().y + DirectionTable[d].y};
                if (Passable(next) && !IsGrid(next, ObjectType::kTeleporter)) {
                    usedTeleporters.insert(Cell());
                    StepTo(next);
                    break;
                }
            }
            continue;
        }
        // No goal is left, so the inventory size is reported to show whether a key was missing.
        stopped = "nothing left to reach from cell " + Cell().ToString(",") + " with " +
                  std::to_string(player_.GetInventory().size()) + " items";
        return false;
    }
    stopped = "too many rounds:" + trace_;
    return false;
}

XPoint LevelWalker::Centre()
{
    // Integer halves of her rectangle give the pixel centre; Cell divides this by tile_.
    return {tess_.GetRect().x + tess_.GetRect().w / 2, tess_.GetRect().y + tess_.GetRect().h / 2};
}

XPoint LevelWalker::Cell()
{
    // For example, with tile_ 32 and a centre of (80,47), the cell is (2,1).
    return {Centre().x / tile_, Centre().y / tile_};
}

bool LevelWalker::IsGrid(const XPoint& cell, int type) const
{
    // Only the object stored in the level's grid is checked, not free objects standing on the
    // cell.
    const GameObject* object = level_.GridObjectAt(cell);
    return object != nullptr && object->GetTypeId() == type;
}

GameObject* LevelWalker::Find(const XPoint& cell, int type)
{
    GameObject* found[16];
    // The cell is shrunk by 2 pixels on every side, so objects that only touch it from a
    // neighbouring cell are not found; with tile_ 32, cell (3,1) becomes the rectangle
    // 98,34,28,28.
    const int count = level_.QueryRect(
        {cell.x * tile_ + 2, cell.y * tile_ + 2, tile_ - 4, tile_ - 4}, tess_, found, 16);
    for (int i = 0; i < count; ++i) {
        if (found[i]->GetTypeId() == type) {
            return found[i];
        }
    }
    return nullptr;
}

bool LevelWalker::Passable(const XPoint& cell)
{
    // Cells outside the map are never passable.
    if (cell.x < 0 || cell.y < 0 || cell.x >= level_.GetWidth() || cell.y >= level_.GetHeight()) {
        return false;
    }
    if (const GameObject* grid = level_.GridObjectAt(cell)) {
        switch (grid->GetTypeId()) {
        // Exits and teleporters are passable so they can be reached; Reachable stops the search on
        // them.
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
    // Containers, info centres and walls block the cell even when they are not grid objects.
    for (int type : {ObjectType::kContainer, ObjectType::kInfoCenter, ObjectType::kWall}) {
        if (Has(cell, type)) {
            return false;
        }
    }
    return true;
}

LevelWalker::Paths LevelWalker::Reachable()
{
    // The start cell maps to itself, and this entry ends the walk-back in WalkTo.
    Paths from{{Cell(), Cell()}};
    std::deque<XPoint> open{Cell()};
    while (!open.empty()) {
        const XPoint cell = open.front();
        open.pop_front();
        // Exits and teleporters are reached but never expanded, so no path leads through them
        // unless she stands on one.
        if (cell != Cell() &&
            (IsGrid(cell, ObjectType::kExit) || IsGrid(cell, ObjectType::kTeleporter))) {
            continue;
        }
        for (int d = 0; d < 8; d += 2) {
            const XPoint next{cell.x + DirectionTable[d].x, cell.y + DirectionTable[d].y};
            // A cell is added only the first time it is seen, so it keeps its first predecessor
            // and the path with the fewest steps.
            if (from.count(next) == 0 && Passable(next)) {
                from.emplace(next, cell);
                open.push_back(next);
            }
        }
    }
    return from;
}

// The target must be a key of from, because from.at throws std::out_of_range otherwise.
void LevelWalker::WalkTo(const Paths& from, XPoint target)
{
    trace_ += ' ';
    trace_ += target.ToString(",");
    std::vector<XPoint> path;
    // The chain is collected target first, so it is replayed in reverse to walk from her cell
    // outward.
    for (XPoint cell = target; cell != Cell(); cell = from.at(cell)) {
        path.push_back(cell);
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        StepTo(*it);
    }
    // trace_ records each walk as "target->cell reached", which shows in failure messages where
    // she fell short.
    trace_ += "->";
    trace_ += Cell().ToString(",");
}

void LevelWalker::StepTo(const XPoint& cell)
{
    // The goal is the pixel centre of the cell: with tile_ 32, cell (2,1) gives (80,48).
    const XPoint goal{cell.x * tile_ + tile_ / 2, cell.y * tile_ + tile_ / 2};
    for (int i = 0; i < 120; ++i) {
        const XPoint at = Centre();
        const int dx = goal.x - at.x;
        const int dy = goal.y - at.y;
        // She has arrived when within 3 pixels on both axes; at most 120 frames are spent on one
        // step.
        if ((std::abs(dx) <= 3 && std::abs(dy) <= 3) || tess_.GetHealth() <= 0) {
            return;
        }
        // An axis already within 3 pixels counts as zero, so she moves straight rather than
        // diagonally: from (60,47) to (80,48), dx 20 and dy 1 give DirectionOf(20,0).
        if (tess_.Move(DirectionOf(std::abs(dx) <= 3 ? 0 : dx, std::abs(dy) <= 3 ? 0 : dy)) ==
                Creature::kMoveMelee &&
            fight_) {
            tess_.MeleeStrike();
        }
        Tick();
    }
}

void LevelWalker::Bump(const XPoint& stand, const XPoint& target)
{
    // She pushes from her cell toward the neighbour for up to 200 frames, stopping early once that
    // cell becomes passable.
    const int direction = DirectionOf(target.x - stand.x, target.y - stand.y);
    for (int i = 0; i < 200 && !Passable(target); ++i) {
        tess_.Move(direction);
        Tick();
    }
}

bool LevelWalker::IsLivingEnemy(const GameObject& object)
{
    const auto* creature = dynamic_cast<const Creature*>(&object);
    // Generators always count; creatures count only when of the enemy kind, not dying and with
    // health above zero.
    return object.GetTypeId() == ObjectType::kGenerator ||
           (creature != nullptr && creature->GetKind() == CreatureKind::kEnemy &&
            !creature->IsDying() && creature->GetHealth() > 0);
}

XPoint LevelWalker::NearestEnemyCell(const Paths& from)
{
    std::vector<GameObject*> all(4096);
    const XRect everything{0, 0, level_.GetWidth() * tile_, level_.GetHeight() * tile_};
    const int count = level_.QueryRect(everything, tess_, all.data(), 4096);
    XPoint nearest = kNowhere;
    int shortest = 1 << 30;
    for (int i = 0; i < count; ++i) {
        GameObject& object = *all[static_cast<std::size_t>(i)];
        const XRect r = object.GetRect();
        const XPoint cell{(r.x + r.w / 2) / tile_, (r.y + r.h / 2) / tile_};
        // Distance is counted in cells as |dx|+|dy|; the strict less-than keeps the first enemy
        // found among equals.
        const int distance = std::abs(cell.x - Cell().x) + std::abs(cell.y - Cell().y);
        // Only enemies on a reachable cell other than hers are chosen, so WalkTo can reach the
        // result.
        if (IsLivingEnemy(object) && cell != Cell() && from.count(cell) != 0 &&
            distance < shortest) {
            nearest = cell;
            shortest = distance;
        }
    }
    return nearest;
}

int LevelWalker::DirectionOf(int dx, int dy)
{
    // Each delta is reduced to its sign, -1, 0 or 1, and the first table entry with those signs is
    // returned; for example DirectionOf(20,-5) looks for the entry (1,-1).
    for (int d = 0; d < 8; ++d) {
        if (DirectionTable[d].x == (dx > 0) - (dx < 0) &&
            DirectionTable[d].y == (dy > 0) - (dy < 0)) {
            return d;
        }
    }
    return Direction::kNone;
}

void LevelWalker::Engage()
{
    constexpr int kReach = 300;
    constexpr int kInLine = 10;
    const XPoint at = Centre();
    GameObject* found[256];
    // Searches a 600-pixel square around her centre, allowing up to 256 objects.
    const int count =
        level_.QueryRect({at.x - kReach, at.y - kReach, 2 * kReach, 2 * kReach}, tess_, found, 256);
    int aim = Direction::kNone;
    int nearest = kReach + 1;
    for (int i = 0; i < count; ++i) {
        GameObject& object = *found[i];
        if (!IsLivingEnemy(object)) {
            continue;
        }
        const XRect r = object.GetRect();
        const int dx = r.x + r.w / 2 - at.x;
        const int dy = r.y + r.h / 2 - at.y;
        // Distance is the larger axis offset, so nearest starts just outside the reach.
        const int distance = std::max(std::abs(dx), std::abs(dy));
        // An enemy is in line when within 10 pixels of her row, column or a diagonal: dx 100 and
        // dy -95 differ by 5, so that enemy is shot diagonally.
        const bool inLine = std::abs(dx) <= kInLine || std::abs(dy) <= kInLine ||
                            std::abs(std::abs(dx) - std::abs(dy)) <= kInLine;
        if (inLine && distance < nearest) {
            nearest = distance;
            aim = DirectionOf(std::abs(dx) <= kInLine ? 0 : dx, std::abs(dy) <= kInLine ? 0 : dy);
        }
    }
    if (aim != Direction::kNone) {
        // The animation key combines the direction bit with the ranged flag before the shot.
        tess_.SetAnimationKey((1 << aim) | AnimationKey::kRanged);
        tess_.FireRanged(aim);
    }
}

void LevelWalker::Tick()
{
    if (fight_) {
        Engage();
    } else {
        // lowestHealth_ still records the lowest health seen after each frame, even when health is
        // refilled here.
        tess_.SetHealth(tess_.GetMaxHealth()); // the walk checks the way, not the fight
    }
    PlayOneFrame(level_);
    lowestHealth_ = std::min(lowestHealth_, tess_.GetHealth());
}

} // namespace campaigntest
