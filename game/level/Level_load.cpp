// Level: the loading sequence. Reads the checked level and map files, places every object,
// sets up exits, places the players and builds the side bar, advancing the loading screen's
// bar and redrawing it between the steps and every 200 visited cells.
#include "Game.h"
#include "KSystem.h"
#include "Menu.h"
#include "MenuProgressBar.h"
#include "MenuTextBox.h"
#include "XFont.h"
#include "XLogManager.h"
#include "XSprite.h"
#include "XString.h"
#include "XXMLNode.h"
#include "level/HubExitTable.h"
#include "level/Level.h"
#include "level/LevelFile.h"
#include "level/LevelKinds.h"
#include "level/LevelMapFile.h"
#include "level/LevelRef.h"
#include "objects/Creature.h"
#include "objects/GameObject.h"
#include "objects/Player.h"

#include <sstream>

namespace {

// Forwards to the log manager. Level 1 is used for the major steps of the load and 10 and 100 for
// detail.
void Log(int level, const std::string& text)
{
    XLogManager::Instance()->Log(level, text);
}

// The counter starts at 4, so on a 100 by 100 grid with one layer the map loop redraws after
// visiting cells 196, 396 and so on.
constexpr int kRedrawEvery = 200; // visited cells between two redraws of the map loop

// Builds the key form used by the drops and info item maps, in map coordinates without the border.
std::string CellKey(int x, int y)
{
    return XPoint{x, y}.ToString(",");
}

// The loading screen's bar and redraws; both may be absent.
class LoadProgress {
public:
    explicit LoadProgress(Game* game) : game_(game)
    {
        // Without a game or a loading bar, every bar call below does nothing.
        bar_ = game_ != nullptr ? game_->GetLoadingProgressBar() : nullptr;
        Log(100, "Finished loading MenuProgressBar");
    }
    void SetMaximum(int maximum)
    {
        if (bar_ != nullptr) {
            bar_->maximum = maximum;
        }
    }
    void Set(int value)
    {
        if (bar_ != nullptr) {
            bar_->SetClampedValue(value);
        }
    }
    void SetToMaximum()
    {
        if (bar_ != nullptr) {
            bar_->SetClampedValue(bar_->maximum);
        }
    }
    // The first redraw of the load and the last (the bar full) are always shown.
    void Redraw(bool last = false)
    {
        // The game is told to show the frame on the first call and on the one marked last. Calls
        // in between pass false.
        if (game_ != nullptr) {
            game_->RedrawLoading(first_ || last);
        }
        // Cleared even without a game, so only the very first call counts as first.
        first_ = false;
    }

private:
    Game* game_ = nullptr;
    MenuProgressBar* bar_ = nullptr;
    bool first_ = true;
};

} // namespace

// Returns false when the level file, the grids or the map file fail. Fields assigned before the
// failing step stay assigned.
bool Level::Load(const std::string& levelRef, Player* player1, Player* player2,
                 const std::string& previousLevelFile, int mode)
{
    Log(1, "Start Initializing Level: " + levelRef);
    LoadProgress progress(game_);
    if (game_ != nullptr) {
        showDebugInfo_ = game_->GetShowDebugInfo();
        drawShadows_ = game_->GetDrawShadows();
    }

    LevelFile file;
    if (!ReadLevelFile(levelRef, file)) {
        return false; // the reader said why
    }
    startId_ = file.startId;
    Log(10, "Level File 'resources\\" + levelRef + "' loaded.");
    fileName_ = file.file;
    Log(10, "Loading Level Friendly Name");
    friendlyName_ = file.friendlyName;
    // The file's own music wins. Otherwise the game's next song is used, or nothing when there is
    // no game.
    const std::string music = !file.music.empty() ? file.music
                              : game_ != nullptr  ? game_->NextSong()
                                                  : std::string();
    if (!file.messageFont.empty()) {
        messageFont_ = std::make_unique<XFont>("resources\\" + file.messageFont);
    }
    if (game_ != nullptr) {
        game_->SetLoadingText(friendlyName_);
    }
    hub_ = file.hub;
    Log(10, "Check for a completion key");
    if (!file.completionKey.empty()) {
        // completionKey_ owns this object. PlayerLeaveTo gives each leaver a clone of it.
        completionKey_.reset(GetObject(file.completionKey));
    }
    Log(10, "Check for a border boject");
    Log(10, "Load object index");
    Log(10, "Load Map width and height");
    Log(10, "Setting Progressbar max value");
    // The bar's range ignores the layers while the counter runs on through all of them, so
    // with several layers it fills during the second.
    progress.SetMaximum(file.GridWidth() * file.GridHeight() + 10);
    progress.Set(1);
    Log(10, "Game Update");
    {
        std::ostringstream address;
        // Logs the game pointer as a hex address.
        address << std::hex << reinterpret_cast<std::uintptr_t>(game_);
        Log(10, "Game Pointer = " + address.str());
    }
    progress.Redraw();
    Log(10, "Load the region size");
    SetRegionSize(file.regionSize);
    Log(10, "Get the tile size");
    SetTileSize(file.tileSize);
    // From here on the loops use width_ and height_, whose outer ring is treated as border.
    if (!CreateGrids(file.width, file.height)) {
        return false;
    }
    Log(10, "Load the floor tile");
    if (!file.floor.empty()) {
        floorSprite_ = std::make_unique<XSprite>("resources\\" + file.floor,
                                                 XPoint{tileSize_, tileSize_}, 1, 1);
    }
    ignorePowerUpDifficulty_ = file.ignorePowerUpDifficulty;
    progress.Set(2);
    progress.Redraw();

    // (-1, -1) means that no hub exit leads back to the previous level.
    XPoint hubStart{-1, -1};
    if (hub_) {
        // A hub takes its exits from the fixed table, not from the file. emplace keeps the first
        // entry for a repeated cell, while hubStart follows the last entry that matches the
        // previous level.
        for (const HubExit& entry : kHubExitTable) {
            exits_.emplace(entry.cell, entry.levelFile);
            if (entry.levelFile == previousLevelFile) {
                hubStart = XPoint::FromString(entry.cell, ",");
            }
        }
    } else {
        exits_ = file.exits;
    }
    progress.Set(3);
    progress.Redraw();
    infoItems_ = file.infoItems;

    Log(10, "Loading the .map file");
    LevelMapFile map;
    if (!map.Load(file)) {
        return false; // a missing or short map file refuses the level
    }
    // Steps 1 to 3 are done, so the cell counter continues from 4.
    int counter = 4;
    progress.Set(counter);
    progress.Redraw();

    Player* players[2] = {player1, player2};
    std::vector<GameObject*> exitsAndDoors;
    std::vector<GameObject*> refused; // deleted once the exit set-up no longer needs them
    // Half a tile, to turn a cell corner into its centre.
    const int half = tileSize_ / 2;
    // Centres the object's rect on the cell centre and places it by its resulting corner.
    const auto placeCentred = [this](GameObject* object, const XPoint& centre) {
        const XRect rect = XRect::CentredAt(object->GetRect(), centre);
        return PlaceAt({rect.x, rect.y}, object, true);
    };
    for (int layer = 0; layer < file.layers; ++layer) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                // Only the interior holds map data. For example, with width_ 12, columns 1 to 10
                // are inside and columns 0 and 11 are border.
                const bool inside = x >= 1 && y >= 1 && x < width_ - 1 && y < height_ - 1;
                const XPoint corner{x * tileSize_, y * tileSize_};
                const XPoint centre{corner.x + half, corner.y + half};
                if (inside) {
                    // The map has no border, hence the shift by one. A uint8_t id indexes
                    // objectTable, and id 0 means an empty cell.
                    const std::uint8_t id = map.ObjectAt(layer, x - 1, y - 1);
                    const std::string& entry = file.objectTable[id];
                    GameObject* object = id != 0 && !entry.empty() ? GetObject(entry) : nullptr;
                    if (object != nullptr) {
                        // A crystal dropped by any object counts toward the level's crystal total,
                        // just like a crystal lying on the floor.
                        if (const auto drop = file.drops.find(CellKey(x - 1, y - 1));
                            drop != file.drops.end()) {
                            object->SetDropByName(drop->second);
                            if (object->GetDrop() != nullptr &&
                                IsCrystalPowerUp(*object->GetDrop())) {
                                ++crystals_;
                            }
                        }
                        bool placed = false;
                        switch (object->GetTypeId()) {
                        case ObjectType::kCreature:
                            // Creatures are placed by cell corner, not centred, with the flag
                            // false.
                            placed = PlaceAt(corner, object, false);
                            if (object->IsCreatureOfKind(CreatureKind::kEnemy)) {
                                ++enemiesLeft_; // counted even when refused
                            }
                            break;
                        case ObjectType::kGenerator:
                            placed = placeCentred(object, centre);
                            // Every generator counts as an enemy, even one that is refused.
                            ++enemiesLeft_;
                            break;
                        case ObjectType::kExit:
                            placed = PlaceAtTile({x, y}, object);
                            // SetUpExit is given the load's players because players_ is filled
                            // only after this loop.
                            SetUpExit(*object, players);
                            // Exits and doors are collected so that each player's permanent keys
                            // can open them once the player is placed.
                            exitsAndDoors.push_back(object);
                            break;
                        case ObjectType::kPowerUp:
                            placed = placeCentred(object, centre);
                            if (IsCrystalPowerUp(*object)) {
                                ++crystals_;
                            }
                            break;
                        case ObjectType::kInfoCenter: {
                            placed = placeCentred(object, centre);
                            const auto item = infoItems_.find(CellKey(x - 1, y - 1));
                            const int stringId =
                                item != infoItems_.end() ? StringToInt(item->second) : 0;
                            SetInfoCentreText(*object,
                                              game_ != nullptr ? game_->GetString(stringId) : "");
                            break;
                        }
                        case ObjectType::kWall:
                        case ObjectType::kKey:
                        case ObjectType::kContainer:
                            placed = placeCentred(object, centre);
                            break;
                        default:
                            placed = PlaceAtTile({x, y}, object);
                            if (object->GetTypeId() == ObjectType::kDoor) {
                                exitsAndDoors.push_back(object);
                            }
                            break;
                        }
                        // Refused objects are kept until the players have been placed.
                        if (!placed) {
                            refused.push_back(object);
                        }
                    }
                } else if (layer == 0 && file.borderWanted) {
                    if (GameObject* border = GetObject(file.borderObject)) {
                        if (!placeCentred(border, centre)) {
                            refused.push_back(border);
                        }
                    }
                }
                // Counts every visited cell, inside or border, on every layer.
                ++counter;
                if (counter % kRedrawEvery == 0) {
                    progress.Set(counter);
                    progress.Redraw();
                }
            }
        }
    }

    // A floor sprite takes precedence over a floor layer. Floor cells carry the same one-cell
    // border offset, and a floor object that is refused is deleted at once.
    if (!floorSprite_ && map.HasFloorLayer()) {
        for (int y = 0; y < file.height; ++y) {
            for (int x = 0; x < file.width; ++x) {
                const std::uint8_t id = map.FloorAt(x, y);
                const std::string& entry = file.objectTable[id];
                GameObject* object = id != 0 && !entry.empty() ? GetObject(entry) : nullptr;
                if (object != nullptr && !PlaceInFloorGrid({x + 1, y + 1}, object)) {
                    delete object;
                }
            }
        }
    }
    if (file.hasTimeLimit && mode != 1) {
        // The file gives seconds. Mode 1 runs without a limit.
        levelTimeLimit_ = file.timeLimit * 1000;
    }

    // Both slots are reset. A null player still fills its slot, but never counts as in the level.
    players_ = {};
    inLevel_ = {};
    for (std::size_t slot = 0; slot < 2; ++slot) {
        Player* player = players[slot];
        players_[slot] = player;
        if (player != nullptr && player->GetCharacter() != nullptr) {
            Creature* creature = player->GetCharacter();
            // A creature with no health is placed but hidden.
            creature->SetVisible(creature->GetHealth() > 0);
            inLevel_[slot] = true;
            // Existing stats are kept, so the counts of an earlier visit survive.
            if (GetPlayerStats(player) == nullptr) {
                CreatePlayerStats(player);
            }
            player->EnterLevel(this);
            // An out-of-range start id falls back to the first start position.
            if (startId_ >= static_cast<int>(file.startPositions.size())) {
                startId_ = 0;
            }
            PlacePlayer(*creature, slot, hubStart, file);
            for (GameObject* object : exitsAndDoors) {
                OpenWithPermanentKeys(*object, *player);
            }
            // A hub discards level keys only after the permanent keys have opened its doors.
            if (hub_) {
                player->DiscardLevelKeys();
            }
        }
        ++counter;
        progress.Set(counter);
        progress.Redraw();
    }
    // The exit set-up and the player placement are done, so the refused objects can go.
    for (GameObject* object : refused) {
        delete object;
    }

    BuildSideBar(player1, player2);
    viewSize_ = {kViewWidth, kViewHeight};
    camera_ = {0, 0};
    // The draw window is the view in tiles plus two. For example, 640 pixels with 32-pixel tiles
    // gives 22.
    drawWindow_ = {kViewWidth / tileSize_ + 2, kViewHeight / tileSize_ + 2};
    // Tolerates a missing side bar and a missing control.
    const auto hide = [this](const char* name) {
        if (sideBar_ != nullptr) {
            if (MenuObject* control = sideBar_->GetControl(name)) {
                control->SetVisible(false);
            }
        }
    };
    if (player1 == nullptr) {
        for (const char* name : {"pb_p1_specials", "pb_p1_health", "txt_p1_score"}) {
            hide(name);
        }
    }
    if (player2 == nullptr) {
        for (const char* name : {"pb_p2_specials", "pb_p2_health", "txt_p2_score"}) {
            hide(name);
        }
    }
    timerControl_ =
        sideBar_ != nullptr ? dynamic_cast<MenuTextBox*>(sideBar_->GetControl("timer")) : nullptr;
    if (levelTimeLimit_ <= 0) {
        hide("timer");
    } else {
        // A level without a limit hides the timer. Otherwise the limit is scaled by difficulty.
        levelTimeLimit_ = ScaleTimeLimit(
            levelTimeLimit_, game_ != nullptr ? game_->GetDifficulty() : Game::kDefaultDifficulty);
    }
    if (crystals_ <= 0) {
        hide("pb_crystals");
        if (timerControl_ != nullptr) {
            // With the crystal bar hidden, the timer moves down 9 pixels.
            timerControl_->MoveBy({0, 9});
        }
    }
    UpdateHud(true);
    ++counter;
    progress.Set(counter);
    progress.Redraw();
    Log(1, "Loading Music");
    if (game_ != nullptr) {
        game_->PlayLevelMusic(music);
    }
    progress.SetToMaximum();
    // The bar is full and the last frame is forced on screen.
    progress.Redraw(true);
    UpdateCamera();
    Log(1, "End Initializing Level: " + levelRef);
    return true;
}

// 64-bit products avoid overflow. For example, 120000 ms becomes 156000 at difficulty 1, 138000 at
// 2 and 108000 at 6, and stays unchanged at any other difficulty.
int Level::ScaleTimeLimit(int milliseconds, int difficulty)
{
    // Integer products: the same result on every machine.
    const long long ms = milliseconds;
    switch (difficulty) {
    case 1:
        return static_cast<int>(ms * 13 / 10);
    case 2:
        return static_cast<int>(ms * 115 / 100);
    case 6:
        return static_cast<int>(ms * 9 / 10);
    default:
        return milliseconds;
    }
}

void Level::PlacePlayer(Creature& creature, std::size_t slot, const XPoint& hubStart,
                        const LevelFile& file)
{
    // A hub arrival tries the eight cells around the exit it came back through, starting at dx =
    // -1, dy = -1. The +1 adds the border offset. For example, exit (4, 2) with 32-pixel tiles
    // first tries the centre (144, 80).
    if (hub_ && hubStart.x >= 0) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) {
                    continue;
                }
                const XPoint cell{hubStart.x + 1 + dx, hubStart.y + 1 + dy};
                creature.SetPosition(
                    {cell.x * tileSize_ + tileSize_ / 2, cell.y * tileSize_ + tileSize_ / 2});
                if (PlaceCentred(creature.GetPosition(), &creature, false)) {
                    return;
                }
            }
        }
        // Never leave a player out of the level: it could not end.
        Log(1, "No free cell beside the hub exit; the player starts at the start position");
    }
    // startId_ has already been clamped by Load. Slot 0 takes player1's cell and any other slot
    // player2's.
    const LevelStartPosition& start = file.startPositions[static_cast<std::size_t>(startId_)];
    const XPoint cell = slot == 0 ? start.player1 : start.player2;
    // The cell's corner, shifted by the border. For example, cell (3, 5) with 32-pixel tiles gives
    // (128, 192).
    const XPoint position{(cell.x + 1) * tileSize_, (cell.y + 1) * tileSize_};
    creature.SetPosition(position);
    PlaceAtFront(creature.GetPosition(), &creature, true);
}

void Level::BuildSideBar(Player* player1, Player* player2)
{
    XXMLNode document;
    // Without the menu file the level has no side bar, and hide and timerControl_ then do nothing.
    if (!document.Load(KSystem::AppRelativePath("resources\\sidebar.mnu"))) {
        Log(1, "The side bar could not be read; the level has none");
        return;
    }
    try {
        const struct {
            Player* player;
            const char* bar;
            bool left;
        } huds[] = {{player1, "pb_p1_health", true}, {player2, "pb_p2_health", false}};
        for (const auto& hud : huds) {
            if (hud.player == nullptr) {
                continue;
            }
            XXMLNode* bar =
                document.GetChild("objects")->FindChildByAttribute("progressbar", "name", hud.bar);
            // Player 1's bar takes the left HUD sprite and player 2's the right one.
            bar->GetChild("sprite")->GetAttribute("filename")->value =
                hud.left ? hud.player->GetHudLeft() : hud.player->GetHudRight();
        }
    } catch (const XMLError& error) {
        // A lookup that raises XMLError is logged, and the document is still used as patched so
        // far.
        Log(1, "Side bar: " + error.GetErrorText());
    }
    auto menu = std::make_unique<Menu>();
    // sideBar_ is replaced only when Init succeeds.
    if (menu->Init(document)) {
        sideBar_ = std::move(menu);
    } else {
        Log(1, "The side bar failed to initialise; the level has none");
    }
}
