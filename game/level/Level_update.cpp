// Level: the update pass, the camera, the time limit and the animation step.
#include "Game.h"
#include "GameClock.h"
#include "SoundSample.h"
#include "XLogManager.h"
#include "level/Level.h"
#include "level/LevelPlayer.h"
#include "objects/Animation.h"
#include "objects/Door.h"
#include "objects/GameObject.h"

namespace {

// Generators count as enemies here even though they are not creatures, so the area-cleared sound
// waits until they are gone too.
bool IsEnemy(const GameObject& object)
{
    return object.GetTypeId() == ObjectType::kGenerator ||
           object.IsCreatureOfKind(CreatureKind::kEnemy);
}

} // namespace

// Walls, keys and tile objects are skipped in the active walk, and so are also never counted as
// enemies.
bool Level::UpdatesNothing(int typeId)
{
    return typeId == ObjectType::kWall || typeId == ObjectType::kKey ||
           typeId == ObjectType::kTileObject;
}

bool Level::Update()
{
    bool anyoneAlive = false;
    for (std::size_t slot = 0; slot < players_.size(); ++slot) {
        LevelPlayer* player = players_[slot];
        if (player == nullptr) {
            continue;
        }
        // A player whose health has dropped below 1 leaves the level permanently; nothing here
        // sets inLevel_ back to true.
        if (player->GetCreatureHealth() < 1) {
            inLevel_[slot] = false;
        } else {
            anyoneAlive = true;
        }
    }
    // The session ends only when no listed player is alive; an empty or null game_ does not end
    // it.
    if (!anyoneAlive && game_ != nullptr) {
        game_->EndSession(true);
    }
    // The result is true while slot 0 or slot 1 is still in the level; the caller uses it to keep
    // the level running.
    const bool result = inLevel_[0] || inLevel_[1];
    if (!result) {
        UpdateCamera();
    }

    // Not once every player has left: a lone player who has just gone through an exit would
    // otherwise die on the way out and be saved dead at the hub.
    const bool everyoneLeft = (players_[0] != nullptr || players_[1] != nullptr) && !result;
    if (levelTimeLimit_ > 0 && !timeoutHandled_ && !everyoneLeft) {
        const std::uint32_t now = GameClock::GameTime();
        const auto limit = static_cast<std::uint32_t>(timeLimit_);
        // The check now > limit keeps the unsigned subtraction meaningful early in the game. With
        // a limit of 60000 and a start of 5000, expiry happens once now passes 65000, and
        // timeStart_ then records the moment of expiry.
        if (!expired_ && now > limit && now - timeStart_ > limit) {
            expired_ = true;
            timeStart_ = now;
        }
        if (expired_) {
            // Set so that the consequence below runs once per level, even though expired_ stays
            // true.
            timeoutHandled_ = true;
            const int difficulty = game_ ? game_->GetDifficulty() : Game::kDefaultDifficulty;
            // On difficulty 1 or 2 the doors open instead of the players dying; with no game,
            // kDefaultDifficulty decides.
            if (difficulty == 1 || difficulty == 2) {
                for (GameObject* object : tileGrid_) {
                    if (object != nullptr && object->GetTypeId() == ObjectType::kDoor) {
                        if (auto* door = dynamic_cast<Door*>(object)) {
                            door->ForceOpen(true);
                        }
                        // The sample plays once for each door found, not once for the timeout.
                        PlaySample(doorsOpenSound_);
                    }
                }
            } else {
                for (LevelPlayer* player : players_) {
                    if (player != nullptr) {
                        player->KillCreature();
                    }
                }
            }
        }
    }

    collisionTests_ = 0;
    // In cell order; the set is read afresh after each update, which may place or clear cells.
    for (std::size_t i = updatingCells_.NextFrom(0); i != CellSet::kNone;
         i = updatingCells_.NextFrom(i + 1)) {
        // NextFrom(i + 1) queries the set again each time, so cells added or cleared by an update
        // ahead of i are honoured.
        tileGrid_[i]->Update();
    }

    int enemies = 0;
    walking_ = true;
    // Re-read the size each time: objects appended during the pass are updated in it. An
    // update may detach later objects (their slot becomes a hole) or place one at the front
    // (walkIndex_ then moves along with the current object).
    for (walkIndex_ = 0; walkIndex_ < active_.size(); ++walkIndex_) {
        GameObject* object = active_[walkIndex_];
        if (object == nullptr || UpdatesNothing(object->GetTypeId())) {
            continue; // walls and the like are not enemies either
        }
        object->Update();
        // Counted after the object's own update, so an enemy that removes itself this frame still
        // counts until the next pass.
        if (IsEnemy(*object)) {
            ++enemies;
        }
    }
    walking_ = false;
    // The sound plays only on the change from some enemies to none, because enemiesLeft_ holds the
    // previous pass's count.
    if (enemiesLeft_ > 0 && enemies == 0) {
        PlaySample(clearAreaSound_);
    }
    enemiesLeft_ = enemies;

    // Removals and deletions wait until the walk has ended, so active_ does not shift under
    // walkIndex_ while objects update.
    FlushRemoved();
    FlushDeleted();
    if (activeHoles_ > 0) {
        CompactActive();
    }
    UpdateCamera();
    UpdateHud(false);
    return result;
}

// The camera follows the average top-left corner of the living players still in the level, clamped
// so the view stays inside the level. With a view of 640 and a level of 2000, an average of 100
// gives -220, clamped to 0, and 1900 gives 1580, clamped to 1360. A view of 800 over a level of
// 600 gives -100, which centres the level.
void Level::UpdateCamera()
{
    long sumX = 0;
    long sumY = 0;
    int count = 0;
    for (std::size_t slot = 0; slot < players_.size(); ++slot) {
        LevelPlayer* player = players_[slot];
        if (player == nullptr || !inLevel_[slot] || player->GetCreature() == nullptr ||
            player->GetCreatureHealth() <= 0) {
            continue;
        }
        const XRect r = player->GetCreature()->GetRect();
        sumX += r.x;
        sumY += r.y;
        ++count;
    }
    // With no one to follow, the camera keeps its last place.
    if (count == 0) {
        return;
    }
    const auto place = [](long average, int view, int level) {
        if (view < level) {
            long origin = average - view / 2;
            if (origin < 0) {
                origin = 0;
            }
            if (origin > level - view) {
                origin = level - view;
            }
            return static_cast<int>(origin);
        }
        return -((view - level) / 2);
    };
    camera_.x = place(sumX / count, viewSize_.x, pixelWidth_);
    camera_.y = place(sumY / count, viewSize_.y, pixelHeight_);
}

void Level::StartTimeLimit()
{
    if (levelTimeLimit_ <= 0) {
        return;
    }
    timeLimit_ = levelTimeLimit_;
    timeStart_ = GameClock::GameTime();
    expired_ = false;
    // The log shows the start in whole seconds of game time.
    XLogManager::Instance()->Log(1, "Start Time: " + std::to_string(timeStart_ / 1000));
}

int Level::TimeLeft() const
{
    if (expired_ || timeLimit_ == 0) {
        return 0;
    }
    // The arithmetic is unsigned, then cast: with a limit of 60000, a start of 5000 and now at
    // 20000 it gives 45000, and it turns negative if time passes the limit before Update marks it
    // expired.
    return static_cast<int>(static_cast<std::uint32_t>(timeLimit_) + timeStart_ -
                            GameClock::GameTime());
}

void Level::AdvanceAnimations()
{
    for (GameObject* object : active_) {
        if (object == nullptr) {
            continue;
        }
        // Creatures that cannot act keep their frame, so they appear frozen.
        if (object->GetTypeId() == ObjectType::kCreature && !object->CanAct()) {
            continue;
        }
        if (Animation* animation = object->GetCurrentAnimation()) {
            animation->Frame(true);
        }
    }
    for (std::size_t i = tileCells_.NextFrom(0); i != CellSet::kNone;
         i = tileCells_.NextFrom(i + 1)) {
        if (Animation* animation = tileGrid_[i]->GetCurrentAnimation()) {
            animation->Frame(true);
        }
    }
    // Floor cells animate only when there is no single floor sprite.
    if (!floorSprite_) {
        for (std::size_t i = floorCells_.NextFrom(0); i != CellSet::kNone;
             i = floorCells_.NextFrom(i + 1)) {
            if (Animation* animation = floorGrid_[i]->GetCurrentAnimation()) {
                animation->Frame(true);
            }
        }
    }
}
