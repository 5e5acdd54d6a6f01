// Level: collision queries over the nine cells and the region buckets, and the player queries.
#include "level/Level.h"
#include "level/LevelPlayer.h"
#include "objects/GameObject.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace {

// The nine directions from start upwards, 8 followed by 0.
int NthDirection(int start, int n)
{
    // Yields the nine directions starting at start. For example, start 7 gives 7, 8, 0, 1, ... 6.
    return (start + n) % 9;
}

int ValidDirection(int direction)
{
    // Any value outside 0 to kNone becomes kNone.
    return (direction < 0 || direction > Direction::kNone) ? Direction::kNone : direction;
}

float Distance(const XPoint& a, const XPoint& b)
{
    const long dx = a.x - b.x;
    const long dy = a.y - b.y;
    // Differences are squared as long before the float square root.
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

[[maybe_unused]] bool SameRect(const XRect& a, const XRect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Integer centre. For example, rect (10, 20, 15, 9) gives (17, 24).
XPoint CentreOf(GameObject& creature)
{
    const XRect r = creature.GetRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

} // namespace

// Counts a test only after CollidesWith passes, and appends intersecting objects that are not
// pass-through. Returns true once count reaches max, so results must hold max entries.
bool Level::TestCandidate(GameObject& self, GameObject& candidate, const XRect& rect,
                          GameObject** results, int& count, int max)
{
    if (!self.CollidesWith(candidate)) {
        return false;
    }
    ++collisionTests_;
    if (candidate.GetRect().Intersects(rect) && !candidate.IsPassThrough()) {
        results[count++] = &candidate;
        return count >= max;
    }
    return false;
}

// Applies the same rules as TestCandidate from the bucket's cached entries. Empty slots and self
// are skipped, and count and collisionTests_ are written back once at the end.
bool Level::SearchBucket(int bucket, GameObject& self, const XRect& rect, GameObject** results,
                         int& count, int max)
{
    const RegionBucket& list = buckets_[static_cast<std::size_t>(bucket)];
    GameObject* const* slots = list.Data();
    const BucketEntry* entries = list.Entries();
    const int size = list.Size();
    // The candidate rules of TestCandidate, read from the entries beside the slots: the
    // objects themselves are not touched.
    const int mask = self.GetCollisionMask();
    const bool selfIsBullet = self.GetTypeId() == ObjectType::kBullet;
    int found = count;
    int tests = 0;
    bool full = false;
    for (int i = 0; i < size && !full; ++i) {
        GameObject* candidate = slots[i];
        if (candidate == nullptr || candidate == &self) {
            continue;
        }
        const BucketEntry& entry = entries[i];
        // In checked builds these asserts verify that each entry mirrors its object.
        assert(entry.Collides(mask, selfIsBullet) ==
               GameObject::MaskCollidesWith(mask, self.GetTypeId(), *candidate));
        assert(SameRect(entry.rect, candidate->GetRect()));
        assert(entry.passThrough == candidate->IsPassThrough());
        if (!entry.Collides(mask, selfIsBullet)) {
            continue;
        }
        ++tests;
        if (entry.rect.Intersects(rect) && !entry.passThrough) {
            results[found++] = candidate;
            full = found >= max;
        }
    }
    collisionTests_ += tests;
    count = found;
    return full;
}

bool Level::SearchCells(const XRect& rect, GameObject& self, int startDirection,
                        GameObject** results, int& count, int max)
{
    // FloorDiv rounds down. For example, x = -5 with 32-pixel tiles gives -1, and CellInGrid then
    // skips that column.
    const int cx = FloorDiv(rect.x, tileSize_);
    const int cy = FloorDiv(rect.y, tileSize_);
    // Visits the nine cells around the rect's top-left cell in direction order and stops at the
    // first one that fills the results.
    for (int n = 0; n < 9; ++n) {
        const XPoint step = DirectionTable[NthDirection(startDirection, n)];
        const int column = cx + step.x;
        const int row = cy + step.y;
        if (!CellInGrid(column, row)) {
            continue;
        }
        GameObject* candidate = tileGrid_[static_cast<std::size_t>(CellIndex(column, row))];
        if (candidate != nullptr && TestCandidate(self, *candidate, rect, results, count, max)) {
            return true;
        }
    }
    return false;
}

// Searchable reports true only for an object at or below kMaxElevation, a positive max and
// existing buckets.
bool Level::Searchable(const GameObject& self, int max) const
{
    // An object above kMaxElevation touches nothing; a level not yet built has no buckets.
    return self.GetElevation() <= kMaxElevation && max > 0 && !buckets_.empty();
}

int Level::QueryNeighbourCells(const XRect& rect, GameObject& self, int startDirection,
                               GameObject** results, int max)
{
    int count = 0;
    if (!Searchable(self, max)) {
        return 0;
    }
    SearchCells(rect, self, ValidDirection(startDirection), results, count, max);
    return count;
}

int Level::QueryRect(const XRect& rect, GameObject& self, GameObject** results, int max)
{
    int count = 0;
    if (!Searchable(self, max)) {
        return 0;
    }
    // The cell range is clamped to the grid. The tile grid is searched first, then the region
    // bucket of each cell.
    const int c0 = std::max(FloorDiv(rect.x, tileSize_), 0);
    const int c1 = std::min(FloorDiv(rect.x + rect.w, tileSize_), width_ - 1);
    const int r0 = std::max(FloorDiv(rect.y, tileSize_), 0);
    const int r1 = std::min(FloorDiv(rect.y + rect.h, tileSize_), height_ - 1);
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            GameObject* candidate = tileGrid_[static_cast<std::size_t>(CellIndex(column, row))];
            if (candidate != nullptr &&
                TestCandidate(self, *candidate, rect, results, count, max)) {
                return count;
            }
        }
    }
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            // For example, regionSize_ 4 and regionsPerRow_ 5 put column 9, row 6 into bucket 2 +
            // 5 * 1 = 7.
            const int bucket = column / regionSize_ + regionsPerRow_ * (row / regionSize_);
            if (SearchBucket(bucket, self, rect, results, count, max)) {
                return count;
            }
        }
    }
    return count;
}

int Level::QueryRegion(const XRect& rect, GameObject& self, int direction, GameObject** results,
                       int max)
{
    int count = 0;
    if (!Searchable(self, max)) {
        return 0;
    }
    direction = ValidDirection(direction);
    if (SearchCells(rect, self, direction, results, count, max)) {
        return count;
    }
    const int own = BucketOf({rect.x, rect.y});
    // The bucket one step in the given direction. A result outside the bucket list ends the
    // search.
    const int target = own + bucketOffsets_[static_cast<std::size_t>(direction)];
    if (target < 0 || target >= static_cast<int>(buckets_.size())) {
        return count;
    }
    if (SearchBucket(target, self, rect, results, count, max)) {
        return count;
    }
    // For kNone the target is already the rect's own bucket, so it is not searched twice.
    if (direction != Direction::kNone) {
        SearchBucket(own, self, rect, results, count, max);
    }
    return count;
}

int Level::QueryCollisions(const XRect& rect, GameObject& self, int direction, GameObject** results,
                           int max)
{
    int count = 0;
    if (!Searchable(self, max)) {
        return 0;
    }
    direction = ValidDirection(direction);
    if (SearchCells(rect, self, direction, results, count, max)) {
        return count;
    }
    const XPoint region = RegionOf({rect.x, rect.y});
    const int column = region.x;
    const int row = region.y;
    const int own = row * regionsPerRow_ + column;
    // From the exclusions, directions 0, 1 and 7 reach the row above, 1, 2 and 3 the column to the
    // left, 5, 6 and 7 the column to the right, and 3, 4 and 5 the row below.
    const bool firstRow = row == 0;
    const bool lastRow = row == regionsPerColumn_ - 1;
    const bool firstColumn = column == 0;
    const bool lastColumn = column == regionsPerRow_ - 1;
    // A bucket off the region grid is not searched; every other one is asked for at once so
    // that the cache misses of the nine lists overlap.
    std::array<int, 9> bucketOf{};
    for (int d = 0; d < 9; ++d) {
        const bool offGrid = (firstRow && (d == 0 || d == 1 || d == 7)) ||
                             (firstColumn && (d == 1 || d == 2 || d == 3)) ||
                             (lastColumn && (d == 5 || d == 6 || d == 7)) ||
                             (lastRow && (d == 3 || d == 4 || d == 5));
        bucketOf[static_cast<std::size_t>(d)] =
            offGrid ? -1 : own + bucketOffsets_[static_cast<std::size_t>(d)];
        if (!offGrid) {
            const RegionBucket& list =
                buckets_[static_cast<std::size_t>(bucketOf[static_cast<std::size_t>(d)])];
            // __builtin_prefetch is a GCC and Clang hint only and does not change the results.
            __builtin_prefetch(list.Data());
            __builtin_prefetch(list.Entries());
        }
    }
    for (int n = 0; n < 9; ++n) {
        // Buckets are searched in the same direction order as the cells, and -1 marks a bucket
        // that is skipped.
        const int bucket = bucketOf[static_cast<std::size_t>(NthDirection(direction, n))];
        if (bucket >= 0 && SearchBucket(bucket, self, rect, results, count, max)) {
            return count;
        }
    }
    return count;
}

int Level::FindCollisions(const XRect& rect, GameObject& self, int direction)
{
    // results_ and resultCount_ are overwritten by each call, and unused entries stay null.
    results_.fill(nullptr);
    resultCount_ = QueryCollisions(rect, self, direction, results_.data(), kMaxResults);
    return resultCount_;
}

XPoint Level::NearestPlayerCentre(const XPoint& point) const
{
    GameObject* creature = NearestPlayerCreature(point);
    return creature ? CentreOf(*creature) : point;
}

GameObject* Level::NearestPlayerCreature(const XPoint& point) const
{
    GameObject* nearest = nullptr;
    // The starting bound is tile size times width times height. Only a distance below it can win,
    // and a tie keeps the lower slot.
    float best =
        static_cast<float>(tileSize_) * static_cast<float>(width_) * static_cast<float>(height_);
    for (std::size_t slot = 0; slot < players_.size(); ++slot) {
        LevelPlayer* player = players_[slot];
        // Players that are absent, gone or dead are skipped. NearestPlayerCentre falls back to the
        // point itself when none is found.
        if (player == nullptr || !inLevel_[slot] || player->GetCreature() == nullptr ||
            player->GetCreatureHealth() <= 0) {
            continue;
        }
        const float distance = Distance(CentreOf(*player->GetCreature()), point);
        if (distance < best) {
            best = distance;
            nearest = player->GetCreature();
        }
    }
    return nearest;
}

// Unlike the nearest search, creatures with no health count here. The point itself is returned
// when no player is farther than 0.
XPoint Level::FarthestPlayerCentre(const XPoint& point) const
{
    XPoint farthest = point;
    float best = 0.0f;
    for (std::size_t slot = 0; slot < players_.size(); ++slot) {
        LevelPlayer* player = players_[slot];
        if (player == nullptr || !inLevel_[slot] || player->GetCreature() == nullptr) {
            continue;
        }
        const XPoint centre = CentreOf(*player->GetCreature());
        const float distance = Distance(centre, point);
        if (distance > best) {
            best = distance;
            farthest = centre;
        }
    }
    return farthest;
}
