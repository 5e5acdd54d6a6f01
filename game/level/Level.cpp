// Level: grids, placement, the lists and their queues, players and statistics.
#include "level/Level.h"

#include "Game.h"
#include "GameClock.h"
#include "Menu.h"
#include "SoundManager.h"
#include "XFont.h"
#include "XLogManager.h"
#include "XSprite.h"
#include "level/LevelPlayer.h"
#include "objects/GameObject.h"

#include <algorithm>
#include <cmath>

Level::Level(Game* game) : game_(game), timeStart_(GameClock::GameTime())
{
    // Samples are fetched only when the game has a sound manager.
    if (game_ != nullptr && game_->GetSound() != nullptr) {
        SoundManager* sound = game_->GetSound();
        outOfTimeSound_ = sound->GetSample("resources\\outoftime.ogg");
        doorsOpenSound_ = sound->GetSample("resources\\ship_doorsopen.ogg");
        clearAreaSound_ = sound->GetSample("resources\\ship_cleararea.ogg");
    }
}

Level::~Level()
{
    // Players leave first, while the level's lists are still intact.
    RemovePlayers();
    completionKey_.reset();
    // Objects that outlive the level must not refresh its buckets later.
    for (RegionBucket& bucket : buckets_) {
        GameObject* const* slots = bucket.Data();
        for (int i = 0; i < bucket.Size(); ++i) {
            if (slots[i] != nullptr) {
                slots[i]->listedIn_ = nullptr;
            }
        }
    }
    // A kind's destructor may take other objects out of the lists: no compaction meanwhile.
    walking_ = true;
    // Each slot is cleared and its object unlisted before the delete, so a RemoveObject reached
    // from a destructor finds it not listed here and does nothing.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        GameObject* object = active_[i];
        if (object != nullptr) {
            active_[i] = nullptr;
            object->activeSlot_ = -1;
            delete object;
        }
    }
    active_.clear();
    ClearStats();
    floorSprite_.reset();
    // Tile and floor objects are deleted here, after the active list.
    for (GameObject* object : tileGrid_) {
        delete object;
    }
    for (GameObject* object : floorGrid_) {
        delete object;
    }
}

bool Level::CreateGrids(int mapWidth, int mapHeight)
{
    // Also refuses zero or oversized tile and region sizes, since the divisions below need them
    // positive.
    if (mapWidth < 1 || mapHeight < 1 || mapWidth > kMaxMapSize || mapHeight > kMaxMapSize ||
        tileSize_ < 1 || regionSize_ < 1 || tileSize_ > 1024 || regionSize_ > kMaxMapSize) {
        XLogManager::Instance()->Log(1, "Level size refused: " + std::to_string(mapWidth) + " x " +
                                            std::to_string(mapHeight));
        return false;
    }
    // Grids get a border of one cell on every side: a 10 x 8 map gives 12 x 10 cells.
    width_ = mapWidth + 2;
    height_ = mapHeight + 2;
    pixelWidth_ = width_ * tileSize_;
    pixelHeight_ = height_ * tileSize_;
    regionPixels_ = tileSize_ * regionSize_;
    // Regions round up: 12 cells with regions of 5 give 3 regions per row.
    regionsPerRow_ = (width_ + regionSize_ - 1) / regionSize_;
    regionsPerColumn_ = (height_ + regionSize_ - 1) / regionSize_;
    const int r = regionsPerRow_;
    // Bucket index steps to the eight neighbouring regions and the region itself, for row-major
    // buckets with regionsPerRow_ per row.
    bucketOffsets_ = {-r, -r - 1, -1, r - 1, r, r + 1, 1, 1 - r, 0};
    tileGrid_.assign(static_cast<std::size_t>(width_ * height_), nullptr);
    floorGrid_.assign(static_cast<std::size_t>(width_ * height_), nullptr);
    tileCells_.Reset(tileGrid_.size());
    updatingCells_.Reset(tileGrid_.size());
    floorCells_.Reset(floorGrid_.size());
    buckets_.assign(static_cast<std::size_t>(regionsPerRow_ * regionsPerColumn_), RegionBucket());
    return true;
}

bool Level::ContainsPoint(const XPoint& point) const
{
    return point.x >= 0 && point.x < pixelWidth_ && point.y >= 0 && point.y < pixelHeight_;
}

XPoint Level::RegionOf(const XPoint& point) const
{
    // Points off the map are clamped into edge regions: with 32-pixel tiles and 4-tile regions,
    // (300, -5) falls in region (2, 0).
    const int x = std::clamp(point.x, 0, std::max(pixelWidth_ - 1, 0));
    const int y = std::clamp(point.y, 0, std::max(pixelHeight_ - 1, 0));
    return {x / regionPixels_, y / regionPixels_};
}

int Level::BucketOf(const XPoint& point) const
{
    const XPoint region = RegionOf(point);
    // Row-major: region (2, 1) with 3 regions per row is bucket 5.
    return region.y * regionsPerRow_ + region.x;
}

GameObject* Level::GridObjectAt(const XPoint& cell) const
{
    if (!CellInGrid(cell.x, cell.y)) {
        return nullptr;
    }
    return tileGrid_[static_cast<std::size_t>(CellIndex(cell.x, cell.y))];
}

GameObject* Level::GetObject(const std::string& file) const
{
    return game_ ? game_->GetObject(file) : nullptr;
}

bool Level::RefuseListed(const GameObject& object) const
{
    // A slot of 0 or more means the object is already in an active list, possibly another level's.
    if (object.activeSlot_ < 0) {
        return false;
    }
    XLogManager::Instance()->Log(1, "Object placed twice refused: " + object.GetName());
    return true;
}

bool Level::PlaceInGrid(const XPoint& point, GameObject* object)
{
    if (object == nullptr || !ContainsPoint(point) || RefuseListed(*object)) {
        return false;
    }
    // Grid objects go only into the tile grid, one per cell, never into the active list or
    // buckets.
    const XPoint cell{point.x / tileSize_, point.y / tileSize_};
    const auto index = static_cast<std::size_t>(CellIndex(cell.x, cell.y));
    if (tileGrid_[index] != nullptr) {
        return false;
    }
    SetTileCell(index, object);
    object->SetPosition(point);
    object->SetGridCell(cell);
    return true;
}

bool Level::PlaceAtTile(const XPoint& cell, GameObject* object)
{
    if (object == nullptr) {
        return false;
    }
    const XRect size = object->GetRect();
    // Centres the object in the cell: 32-pixel tiles, cell (3, 2) and a 20 x 10 rect give (102,
    // 75).
    const XPoint point{cell.x * tileSize_ + tileSize_ / 2 - size.w / 2,
                       cell.y * tileSize_ + tileSize_ / 2 - size.h / 2};
    return PlaceInGrid(point, object);
}

bool Level::PlaceInFloorGrid(const XPoint& cell, GameObject* object)
{
    // Floor objects are checked by cell, not by pixel, and sit at the cell's top-left corner.
    if (object == nullptr || !CellInGrid(cell.x, cell.y)) {
        return false;
    }
    const auto index = static_cast<std::size_t>(CellIndex(cell.x, cell.y));
    if (floorGrid_[index] != nullptr) {
        return false;
    }
    floorGrid_[index] = object;
    floorCells_.Set(index, true);
    object->SetPosition({cell.x * tileSize_, cell.y * tileSize_});
    object->SetGridCell(cell);
    return true;
}

void Level::SetCompletionKey(std::unique_ptr<GameObject> key)
{
    completionKey_ = std::move(key);
}

void Level::SetFloorSprite(std::unique_ptr<XSprite> sprite)
{
    floorSprite_ = std::move(sprite);
}

int Level::PlacementTest(const XRect& rect, GameObject& object)
{
    // Clearing first leaves entries past the count null; resultCount_ keeps the count for callers
    // that read the hits afterwards.
    results_.fill(nullptr);
    resultCount_ = QueryCollisions(rect, object, 8, results_.data(), kMaxResults);
    return resultCount_;
}

bool Level::Append(GameObject* object, bool atFront)
{
    const int bucket = BucketOf(object->GetPosition());
    if (atFront) {
        buckets_[static_cast<std::size_t>(bucket)].Prepend(object, bucket);
        // Front insertion shifts every active slot, so all of them are renumbered.
        active_.insert(active_.begin(), object);
        for (std::size_t i = 0; i < active_.size(); ++i) {
            if (active_[i] != nullptr) {
                active_[i]->activeSlot_ = static_cast<int>(i);
            }
        }
        if (walking_) {
            ++walkIndex_; // the pass stays on the object it is updating
        }
    } else {
        buckets_[static_cast<std::size_t>(bucket)].Append(object, bucket);
        object->activeSlot_ = static_cast<int>(active_.size());
        active_.push_back(object);
    }
    ++activeCount_;
    return true;
}

bool Level::PlaceAt(const XPoint& point, GameObject* object, bool force)
{
    if (object == nullptr || RefuseListed(*object)) {
        return false;
    }
    if (!ContainsPoint(point)) {
        resultCount_ = 0;
        return false;
    }
    // The position is set before the test, which uses the object's rect; a refused object keeps
    // the new position.
    object->SetPosition(point);
    // With force the object is listed even when it overlaps.
    if (PlacementTest(object->GetRect(), *object) > 0 && !force) {
        return false;
    }
    return Append(object, false);
}

bool Level::PlaceCentred(const XPoint& point, GameObject* object, bool force)
{
    if (object == nullptr) {
        return false;
    }
    const XRect size = object->GetRect();
    return PlaceAt({point.x - size.w / 2, point.y - size.h / 2}, object, force);
}

bool Level::PlaceAtFront(const XPoint& point, GameObject* object, bool force)
{
    if (object == nullptr || RefuseListed(*object)) {
        return false;
    }
    if (!ContainsPoint(point)) {
        resultCount_ = 0;
        return false;
    }
    object->SetPosition(point);
    if (PlacementTest(object->GetRect(), *object) > 0 && !force) {
        return false;
    }
    return Append(object, true);
}

bool Level::PlaceAtRect(const XRect& rect, GameObject* object, bool force)
{
    if (object == nullptr || RefuseListed(*object)) {
        return false;
    }
    if (!ContainsPoint({rect.x, rect.y})) {
        resultCount_ = 0;
        return false;
    }
    // The given rect is tested, not the object's own.
    const bool hit = PlacementTest(rect, *object) > 0;
    if (hit && !force) {
        return false;
    }
    object->SetPosition({rect.x, rect.y});
    Append(object, false);
    // With force an overlapping object is still listed, but the result is false so the caller can
    // tell.
    return !hit;
}

bool Level::PlaceSpawned(const XPoint& point, GameObject* object)
{
    if (object == nullptr || RefuseListed(*object)) {
        return false;
    }
    if (!ContainsPoint(point)) {
        resultCount_ = 0;
        return false;
    }
    object->SetPosition(point);
    const int count = PlacementTest(object->GetRect(), *object);
    // Overlapped enemies are queued for deletion, players and generators are ignored, and any
    // other hit refuses the spawn; enemies queued before such a refusal stay queued.
    for (int i = 0; i < count; ++i) {
        GameObject* hit = results_[static_cast<std::size_t>(i)];
        if (hit->IsCreatureOfKind(CreatureKind::kEnemy)) {
            QueueDelete(hit);
        } else if (!hit->IsCreatureOfKind(CreatureKind::kPlayer) &&
                   hit->GetTypeId() != ObjectType::kGenerator) {
            return false;
        }
    }
    return Append(object, false);
}

bool Level::IsListedHere(const GameObject& object) const
{
    const auto slot = static_cast<std::size_t>(object.activeSlot_);
    // The slot must point back at this object, so an object listed in another level at the same
    // slot number is not taken for this level's.
    return object.activeSlot_ >= 0 && slot < active_.size() && active_[slot] == &object;
}

void Level::RemoveObject(GameObject* object)
{
    if (object == nullptr || !IsListedHere(*object)) {
        return; // not listed, or listed in another level
    }
    const auto slot = static_cast<std::size_t>(object->activeSlot_);
    buckets_[static_cast<std::size_t>(object->bucket_)].Remove(object);
    active_[slot] = nullptr;
    object->activeSlot_ = -1;
    --activeCount_;
    ++activeHoles_;
    // Compaction waits while a pass walks the list, since it would move objects under the walk's
    // index; otherwise the fifth hole in 10 slots compacts.
    if (!walking_ && activeHoles_ * 2 >= static_cast<int>(active_.size())) {
        CompactActive();
    }
}

void Level::CompactActive()
{
    // Keeps the order and renumbers each object's slot.
    std::size_t kept = 0;
    for (GameObject* object : active_) {
        if (object != nullptr) {
            object->activeSlot_ = static_cast<int>(kept);
            active_[kept++] = object;
        }
    }
    active_.resize(kept);
    activeHoles_ = 0;
}

std::vector<GameObject*> Level::ActiveObjects() const
{
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<std::size_t>(activeCount_));
    for (GameObject* object : active_) {
        if (object != nullptr) {
            objects.push_back(object);
        }
    }
    return objects;
}

void Level::ClearGridCellOf(GameObject* object)
{
    const XPoint cell = object->GetGridCell();
    if (CellInGrid(cell.x, cell.y)) {
        const auto index = static_cast<std::size_t>(CellIndex(cell.x, cell.y));
        // Cleared only while the cell still holds this object.
        if (tileGrid_[index] == object) {
            SetTileCell(index, nullptr);
        }
    }
}

void Level::SetTileCell(std::size_t index, GameObject* object)
{
    tileGrid_[index] = object;
    tileCells_.Set(index, object != nullptr);
    // Only types that update get a bit in updatingCells_, so the update walk can skip the others.
    updatingCells_.Set(index, object != nullptr && !UpdatesNothing(object->GetTypeId()));
}

void Level::DetachObject(GameObject* object)
{
    if (object == nullptr) {
        return;
    }
    const XPoint position = object->GetPosition();
    // A grid object is found through the tile under its position; anything else is taken out of
    // the active list.
    if (ContainsPoint(position)) {
        const std::size_t index =
            static_cast<std::size_t>(CellIndex(position.x / tileSize_, position.y / tileSize_));
        if (tileGrid_[index] == object) {
            SetTileCell(index, nullptr);
            return;
        }
    }
    RemoveObject(object);
}

void Level::QueueRemove(GameObject* object)
{
    // Duplicates are harmless: a second RemoveObject finds the object no longer listed.
    removeQueue_.push_back(object);
}

void Level::QueueDelete(GameObject* object)
{
    // Each object is queued once, as every entry is deleted.
    if (std::find(deleteQueue_.begin(), deleteQueue_.end(), object) == deleteQueue_.end()) {
        deleteQueue_.push_back(object);
    }
}

void Level::FlushRemoved()
{
    for (GameObject* object : removeQueue_) {
        RemoveObject(object);
    }
    removeQueue_.clear();
}

void Level::FlushDeleted()
{
    if (!deleteQueue_.empty()) {
        // The whole queue is passed before any object is freed.
        ForgetDeleted(deleteQueue_);
    }
    for (GameObject* object : deleteQueue_) {
        RemoveObject(object);
        ClearGridCellOf(object);
        // Unlisted and cleared from the tile grid first, so the active list, buckets and grid hold
        // no freed pointer.
        delete object;
    }
    deleteQueue_.clear();
}

void Level::MoveInRegionGrid(XPoint& position, const XPoint& newPoint, GameObject& object)
{
    // Only an object listed in this level changes bucket, and only when the new point lies in
    // another region.
    if (IsListedHere(object)) {
        const int bucket = BucketOf(newPoint);
        if (bucket != object.bucket_) {
            buckets_[static_cast<std::size_t>(object.bucket_)].Remove(&object);
            buckets_[static_cast<std::size_t>(bucket)].Append(&object, bucket);
        }
    }
    position = newPoint;
    object.RefreshListing();
}

int Level::DirectionTo(const XPoint& from, const XPoint& to) const
{
    // FloorDiv keeps negative coordinates in the tile to the left or above: -1 with 32-pixel tiles
    // is tile -1, not 0.
    const int dx = FloorDiv(to.x, tileSize_) - FloorDiv(from.x, tileSize_);
    const int dy = FloorDiv(to.y, tileSize_) - FloorDiv(from.y, tileSize_);
    // Each axis is reduced to its sign, so from (10, 10) to (70, 5) with 32-pixel tiles the step
    // is (1, 0), then found in DirectionTable.
    const XPoint step{(dx > 0) - (dx < 0), (dy > 0) - (dy < 0)};
    for (int d = 0; d < 9; ++d) {
        if (DirectionTable[d] == step) {
            return d;
        }
    }
    return Direction::kNone;
}

GameObject* Level::FindNearestOfType(const XPoint& point, int type, int direction) const
{
    // Creature and generator types give null at once; the search walks only the tile grid.
    if (type == ObjectType::kCreature || type == ObjectType::kGenerator) {
        return nullptr;
    }
    GameObject* nearest = nullptr;
    float best = 999999.0f;
    for (GameObject* object : tileGrid_) {
        if (object == nullptr || object->GetTypeId() != type) {
            continue;
        }
        const XPoint at = object->GetPosition();
        if (direction != Direction::kNone && DirectionTo(point, at) != direction) {
            continue;
        }
        const long dx = at.x - point.x;
        const long dy = at.y - point.y;
        const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        // An object exactly at the point is skipped, ties keep the first in grid order, and
        // nothing 999999 pixels away or more is found.
        if (distance > 0.0f && distance < best) {
            best = distance;
            nearest = object;
        }
    }
    return nearest;
}

void Level::SetPlayer(int slot, LevelPlayer* player)
{
    if (slot < 0 || slot > 1) {
        return;
    }
    players_[static_cast<std::size_t>(slot)] = player;
    // A player set here is also marked in the level; a null player marks the slot out.
    inLevel_[static_cast<std::size_t>(slot)] = player != nullptr;
}

LevelPlayer* Level::GetPlayer(int slot) const
{
    return (slot < 0 || slot > 1) ? nullptr : players_[static_cast<std::size_t>(slot)];
}

bool Level::IsPlayerInLevel(int slot) const
{
    return slot >= 0 && slot <= 1 && inLevel_[static_cast<std::size_t>(slot)];
}

void Level::SetPlayerInLevel(int slot, bool inLevel)
{
    if (slot >= 0 && slot <= 1) {
        inLevel_[static_cast<std::size_t>(slot)] = inLevel;
    }
}

void Level::RemovePlayers()
{
    for (LevelPlayer*& player : players_) {
        if (player != nullptr) {
            player->LeaveLevel(*this);
            player = nullptr;
        }
    }
}

PlayerLevelStats* Level::GetPlayerStats(LevelPlayer* player)
{
    if (player == nullptr) {
        return nullptr;
    }
    // operator[] adds an empty record for an unknown player, so this gives null until
    // CreatePlayerStats runs.
    return stats_[player].get();
}

PlayerLevelStats* Level::CreatePlayerStats(LevelPlayer* player)
{
    if (player == nullptr) {
        return nullptr;
    }
    auto& record = stats_[player];
    // A record already there is replaced; pointers to the old one are no longer valid.
    record = std::make_unique<PlayerLevelStats>();
    return record.get();
}

void Level::ClearStats()
{
    stats_.clear();
}

void Level::PlaySample(SoundSample* sample) const
{
    if (sample != nullptr) {
        sample->Play();
    }
}
