// One level: a bordered tile grid of static objects, an ordered list of active objects and a
// coarse grid of region buckets that the collision queries search instead of the whole list.
// Region buckets: a fixed grid, counts rounded up so every point of the level has a bucket;
// an object changes bucket only through MoveInRegionGrid. Buckets and the active list keep
// insertion order and drop an object in O(1) by leaving a hole that is compacted later, so an
// object is listed at most once (placing a listed object is refused).
//
// For the builders of kinds:
// - During Update objects may place new objects (appended ones are updated in the same pass,
//   ones placed at the front are not), detach objects (picked-up keys, power-ups) and queue
//   removal or deletion; the lists change otherwise only after the pass.
// - Every placement with a collision test fills the level's result buffer (GetResults,
//   GetResultCount); a forced PlaceAtRect onto something is made but returns false.
// - Queries write at most max results (20, 80 for blasts), shared across their phases; an
//   object raised above 50 pixels finds nothing. Rectangles past the level's edges are fine.
// - Players reach the level through LevelPlayer (creature, its health, the time-out kill,
//   leaving); the player class implements it and the loader fills the two slots.
// - Not wired yet: the side-bar refresh at the end of Update.
#pragma once

#include "XPoint.h"
#include "XRect.h"
#include "level/CellSet.h"
#include "level/PlayerLevelStats.h"
#include "level/RegionBucket.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Game;
class GameObject;
class LevelPlayer;
class Menu;
class MenuTextBox;
class Player;
class SoundSample;
class XFont;
class XSprite;

class Level {
public:
    static constexpr int kMaxResults = 20;      // the level's own buffer; most callers' too
    static constexpr int kMaxBlastResults = 80; // an explosion's area query
    static constexpr int kMaxElevation = 50;    // above this an object touches nothing
    static constexpr int kMaxMapSize = 1024;    // tiles per side, border excluded
    static constexpr int kCountdownStart = 15;  // seconds left when the countdown sound starts

    // An empty level of the given session (its sounds come from the session's sound layer).
    explicit Level(Game* game);
    // Players leave, then every listed, grid and floor object is deleted.
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    static constexpr int kViewWidth = 640; // pixels of the play view
    static constexpr int kViewHeight = 480;

    // Builds the level from "resources\" + the reference's file and its map file, places the
    // players (either may be null) and builds the side bar, redrawing the session's loading
    // screen between the steps. previousLevelFile names the level the players come from ("" for
    // none); mode 1 = exploration (no time limit). False, with a log line, when the level or
    // map file is refused: the level is then unusable and the session leaves it.
    bool Load(const std::string& levelRef, Player* player1, Player* player2,
              const std::string& previousLevelFile, int mode);
    // One frame of the play view: floor, objects back to front with shadows, the side bar, the
    // players' power-up pictures, debug text; then every animation steps once.
    void Draw();
    // Fills the side bar's controls; fullRefresh redraws the key pictures whatever changed.
    void UpdateHud(bool fullRefresh);
    // Active objects the last Draw gathered from the region buckets near the view.
    int GetLastDrawGathered() const { return lastDrawGathered_; }
    // "m:ss" as the side bar shows it (minutes padded to two with a blank), and the score
    // right-aligned in nine characters.
    static std::string TimerText(int millisecondsLeft);
    static std::string ScoreText(int score);
    // The screen points, in the order they are taken, on which the side bar centres the
    // pictures of the power-ups worn by the player of slot 0 (from the left) or 1 (from the
    // right); each side keeps to its half of the view, so at most that many show. The time bar
    // of a picture at point fills PowerUpTimeBar(point).
    static std::vector<XPoint> PowerUpPicturePoints(int slot);
    static XRect PowerUpTimeBar(const XPoint& point);

    // The time limit in ms by difficulty: 1 x 1.3, 2 x 1.15, 6 x 0.9, others unchanged;
    // truncated, in integers.
    static int ScaleTimeLimit(int milliseconds, int difficulty);

    const std::string& GetFriendlyName() const { return friendlyName_; }
    int GetOpenExits() const { return openExits_; }
    int GetStartId() const { return startId_; }
    // Map cell key ("x,y") to level reference, from the hub's table or the level's "exits".
    const std::map<std::string, std::string>& GetExitsMap() const { return exits_; }
    const std::map<std::string, std::string>& GetInfoItems() const { return infoItems_; }
    Menu* GetSideBar() const { return sideBar_.get(); }
    MenuTextBox* GetTimerControl() const { return timerControl_; }
    bool GetDrawShadows() const { return drawShadows_; }
    bool GetShowDebugInfo() const { return showDebugInfo_; }
    XFont* GetMessageFont() const { return messageFont_.get(); }
    // The next seconds-left value that sounds the countdown; below 0 once it is over.
    int GetCountdown() const { return countdown_; }

    // Set-up by the loader, in this order: tile and region size, then the grids.
    void SetTileSize(int pixels) { tileSize_ = pixels; }
    void SetRegionSize(int tiles) { regionSize_ = tiles; }
    // Grids of (map size + 2) tiles per side with the border ring; region counts rounded up and
    // bucket offsets from them. False (nothing made) for a map size outside 1..kMaxMapSize or
    // a tile or region size below 1.
    bool CreateGrids(int mapWidth, int mapHeight);

    // Placement; each returns false outside the level. See the banner for the result buffer.
    bool PlaceInGrid(const XPoint& point, GameObject* object);
    bool PlaceAtTile(const XPoint& cell, GameObject* object);
    bool PlaceAt(const XPoint& point, GameObject* object, bool force);
    bool PlaceCentred(const XPoint& point, GameObject* object, bool force);
    bool PlaceAtFront(const XPoint& point, GameObject* object, bool force);
    bool PlaceAtRect(const XRect& rect, GameObject* object, bool force);
    // Spawning onto enemy creatures queues them for deletion; players and generators are
    // ignored; anything else refuses.
    bool PlaceSpawned(const XPoint& point, GameObject* object);

    // Takes the object out of the active list and its bucket; not deleted.
    void RemoveObject(GameObject* object);
    // Clears the grid cell holding it, else RemoveObject; not deleted.
    void DetachObject(GameObject* object);
    void QueueRemove(GameObject* object);
    void QueueDelete(GameObject* object);
    void FlushRemoved();
    // Removes each queued object from the lists and the tile grid, then deletes it.
    void FlushDeleted();
    // Moves the object to the bucket of newPoint when that differs; position = newPoint.
    void MoveInRegionGrid(XPoint& position, const XPoint& newPoint, GameObject& object);

    bool ContainsPoint(const XPoint& point) const;
    // Null for a cell outside the grid.
    GameObject* GridObjectAt(const XPoint& cell) const;
    int DirectionTo(const XPoint& from, const XPoint& to) const;
    // The nearest grid object of that type in that direction (8 = any), not on the point.
    GameObject* FindNearestOfType(const XPoint& point, int type, int direction) const;
    GameObject* GetObject(const std::string& file) const;

    // Collision queries (results: caller's array of at least max entries).
    int QueryNeighbourCells(const XRect& rect, GameObject& self, int startDirection,
                            GameObject** results, int max);
    int QueryRect(const XRect& rect, GameObject& self, GameObject** results, int max);
    int QueryRegion(const XRect& rect, GameObject& self, int direction, GameObject** results,
                    int max);
    int QueryCollisions(const XRect& rect, GameObject& self, int direction, GameObject** results,
                        int max);
    // QueryCollisions into the level's own buffer.
    int FindCollisions(const XRect& rect, GameObject& self, int direction);
    GameObject* const* GetResults() const { return results_.data(); }
    int GetResultCount() const { return resultCount_; }

    XPoint NearestPlayerCentre(const XPoint& point) const;
    GameObject* NearestPlayerCreature(const XPoint& point) const;
    XPoint FarthestPlayerCentre(const XPoint& point) const;

    // One step of the world; true while a player is still in the level.
    bool Update();
    void UpdateCamera();
    void StartTimeLimit();
    // Milliseconds of the time limit left; 0 when expired or not counting.
    int TimeLeft() const;
    // Steps the current animation of every object once (drawing calls it once per frame).
    void AdvanceAnimations();

    // Players (not owned); a set slot is in the level until it dies or leaves.
    void SetPlayer(int slot, LevelPlayer* player);
    LevelPlayer* GetPlayer(int slot) const;
    bool IsPlayerInLevel(int slot) const;
    void SetPlayerInLevel(int slot, bool inLevel);
    void RemovePlayers();
    // Null for null; creates an empty record for a player without one and returns null then.
    PlayerLevelStats* GetPlayerStats(LevelPlayer* player);
    // A fresh zeroed record for the player (the loader, on entry).
    PlayerLevelStats* CreatePlayerStats(LevelPlayer* player);
    void ClearStats();
    // A kill worth points to player's record (creatures and generators counted by victim type)
    // and score; nothing for 0 points or a null player.
    void CreditKill(Player* player, int points, int victimTypeId);
    // Drops the objects about to be deleted from every listed creature's melee targets.
    void ForgetDeleted(const std::vector<GameObject*>& deleted);
    // One crystal more for a player in one of the two slots; nothing for anyone else.
    void AddCrystal(LevelPlayer* player);

    // Leaving (Level_exit.cpp). The exit bonus of the slot's player: paid once, when it leaves.
    void ExitBonus(int slot);
    // The player whose character is creature leaves towards levelRef (no summary follows).
    void PlayerLeaveTo(GameObject* creature, const std::string& levelRef, bool completes);
    // The same towards the exits map's entry at the exit's map cell; completing a non-hub
    // level sets the left-through-an-exit flag.
    void PlayerExit(GameObject* creature, GameObject* exit, bool completes);
    // The exits map: the level reference an exit on a map cell ("x,y") leads to.
    void SetExitTarget(const std::string& cell, const std::string& levelRef);
    std::string GetExitTarget(const std::string& cell) const;
    bool LeftThroughExit() const { return leftThroughExit_; }
    // The level file's "ignorepudifficulty": power-up times are not scaled by difficulty.
    bool IgnoresPowerUpDifficulty() const { return ignorePowerUpDifficulty_; }
    void SetIgnorePowerUpDifficulty(bool ignore) { ignorePowerUpDifficulty_ = ignore; }

    Game* GetGame() const { return game_; }
    const std::string& GetLevelFile() const { return fileName_; }
    void SetLevelFile(const std::string& file) { fileName_ = file; }
    const std::string& GetNextLevel() const { return nextLevel_; }
    void SetNextLevel(const std::string& next) { nextLevel_ = next; }
    bool IsHub() const { return hub_; }
    void SetHub(bool hub) { hub_ = hub; }

    int GetWidth() const { return width_; } // tiles, border included
    int GetHeight() const { return height_; }
    int GetPixelWidth() const { return pixelWidth_; }
    int GetPixelHeight() const { return pixelHeight_; }
    int GetTileSize() const { return tileSize_; }
    int GetRegionSize() const { return regionSize_; }
    int GetRegionsPerRow() const { return regionsPerRow_; }
    int GetRegionsPerColumn() const { return regionsPerColumn_; }
    int GetBucketOffset(int direction) const { return bucketOffsets_[direction]; }
    int GetBucketCount() const { return static_cast<int>(buckets_.size()); }
    // Bucket index of a level point; points outside the level count as the nearest edge.
    int BucketOf(const XPoint& point) const;
    // The region column and row of a level point, clamped into the level like BucketOf.
    XPoint RegionOf(const XPoint& point) const;
    const RegionBucket& GetBucket(int index) const { return buckets_[index]; }
    // The active objects in update order.
    std::vector<GameObject*> ActiveObjects() const;
    int GetActiveCount() const { return activeCount_; }
    int GetCollisionTests() const { return collisionTests_; }
    int GetEnemiesLeft() const { return enemiesLeft_; }

    const XPoint& GetCamera() const { return camera_; }
    void SetViewSize(const XPoint& size) { viewSize_ = size; }
    const XPoint& GetViewSize() const { return viewSize_; }
    void SetLevelTimeLimit(int ms) { levelTimeLimit_ = ms; }
    int GetLevelTimeLimit() const { return levelTimeLimit_; }
    bool IsTimeExpired() const { return expired_; }
    bool IsTimeoutHandled() const { return timeoutHandled_; }
    void SetFloorSprite(std::unique_ptr<XSprite> sprite);
    XSprite* GetFloorSprite() const { return floorSprite_.get(); }
    // The floor layer's tile objects (used when there is no floor sprite); owned.
    bool PlaceInFloorGrid(const XPoint& cell, GameObject* object);
    // The key handed to players who complete the level (owned); null when none.
    void SetCompletionKey(std::unique_ptr<GameObject> key);
    GameObject* GetCompletionKey() const { return completionKey_.get(); }
    int GetCrystals() const { return crystals_; }
    void SetCrystals(int crystals) { crystals_ = crystals; }

private:
    // Loader steps.
    void SetUpExit(GameObject& exit, Player* const players[2]);
    void PlacePlayer(class Creature& creature, std::size_t slot, const XPoint& hubStart,
                     const struct LevelFile& file);
    void BuildSideBar(Player* player1, Player* player2);
    // Drawing steps.
    void DrawObjectAndDebug(GameObject& object, int& creaturesDrawn);
    void DrawPowerUpPictures(Player& player, int slot);
    void DrawDebugText(int creaturesDrawn);
    void UpdatePlayerHud(Player& player, const char* prefix, bool fullRefresh);

    // A hit stops the query when the results are full.
    bool TestCandidate(GameObject& self, GameObject& candidate, const XRect& rect,
                       GameObject** results, int& count, int max);
    bool SearchBucket(int bucket, GameObject& self, const XRect& rect, GameObject** results,
                      int& count, int max);
    // Whether a search for `self` with room for `max` results can find anything.
    bool Searchable(const GameObject& self, int max) const;
    bool SearchCells(const XRect& rect, GameObject& self, int startDirection, GameObject** results,
                     int& count, int max);
    // The placement collision test into the level's buffer; the count.
    int PlacementTest(const XRect& rect, GameObject& object);
    bool Append(GameObject* object, bool atFront);
    bool RefuseListed(const GameObject& object) const;
    bool IsListedHere(const GameObject& object) const;
    void ClearGridCellOf(GameObject* object);
    // Every write to the tile grid goes through here, keeping the cell sets.
    void SetTileCell(std::size_t index, GameObject* object);
    // Kinds whose update does nothing; the grid walk skips them.
    static bool UpdatesNothing(int typeId);
    void CompactActive();
    int CellIndex(int column, int row) const { return column + row * width_; }
    bool CellInGrid(int column, int row) const
    {
        return column >= 0 && column < width_ && row >= 0 && row < height_;
    }
    static int FloorDiv(int value, int by)
    {
        const int quotient = value / by;
        return (value % by != 0 && value < 0) ? quotient - 1 : quotient;
    }
    void PlaySample(SoundSample* sample) const;

    Game* game_ = nullptr; // the session that owns the level
    bool hub_ = false;
    int countdown_ = kCountdownStart;
    SoundSample* outOfTimeSound_ = nullptr; // the sound layer's
    SoundSample* doorsOpenSound_ = nullptr;
    SoundSample* clearAreaSound_ = nullptr;
    std::string fileName_;
    std::string nextLevel_; // where the players go next; empty until someone leaves
    std::array<GameObject*, kMaxResults> results_{};
    int resultCount_ = 0;

    int width_ = 0; // tiles, border included
    int height_ = 0;
    int regionsPerRow_ = 0; // rounded up
    int regionsPerColumn_ = 0;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    int tileSize_ = 32;  // pixels
    int regionSize_ = 4; // tiles
    int regionPixels_ = 128;
    std::array<int, 9> bucketOffsets_{};
    std::unique_ptr<XSprite> floorSprite_;
    std::vector<GameObject*> tileGrid_;  // owned; cell (x, y) at x + y * width
    std::vector<GameObject*> floorGrid_; // owned
    // The occupied cells of the grids, and the tile cells whose object's update does something.
    CellSet tileCells_;
    CellSet updatingCells_;
    CellSet floorCells_;
    std::vector<GameObject*> active_; // owned; null = a hole left by a removal
    int activeCount_ = 0;
    int activeHoles_ = 0;
    bool walking_ = false;      // the update pass is walking active_
    std::size_t walkIndex_ = 0; // where the pass is
    std::vector<RegionBucket> buckets_;
    std::vector<GameObject*> removeQueue_;
    std::vector<GameObject*> deleteQueue_;

    std::array<LevelPlayer*, 2> players_{};
    std::array<bool, 2> inLevel_{};
    std::map<LevelPlayer*, std::unique_ptr<PlayerLevelStats>> stats_;

    std::unique_ptr<GameObject> completionKey_;
    std::map<std::string, std::string> exits_; // level reference by map cell "x,y"
    bool leftThroughExit_ = false;
    bool ignorePowerUpDifficulty_ = false;

    // Set by the loader.
    std::string friendlyName_;
    std::unique_ptr<XFont> messageFont_;
    std::unique_ptr<XFont> defaultFont_; // debug text; made on first use
    int startId_ = 0;
    int openExits_ = 0;
    bool drawShadows_ = true;
    bool showDebugInfo_ = false;
    std::map<std::string, std::string> infoItems_;
    std::unique_ptr<Menu> sideBar_;
    MenuTextBox* timerControl_ = nullptr; // the side bar's "timer"; null without one
    XPoint drawWindow_;                   // visible columns and rows
    int lastDrawGathered_ = 0;

    XPoint camera_;   // level point at the top-left of the view
    XPoint viewSize_; // pixels
    int crystals_ = 0;
    int collisionTests_ = 0; // candidates tested since the update began
    int enemiesLeft_ = 0;

    int timeLimit_ = 0;           // ms being counted
    std::uint32_t timeStart_ = 0; // game-clock ms
    bool expired_ = false;
    int levelTimeLimit_ = 0; // ms from the level file; 0 = none
    bool timeoutHandled_ = false;
};
