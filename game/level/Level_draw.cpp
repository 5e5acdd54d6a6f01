// Level: drawing the play view back to front and filling the side-bar HUD.
#include "GameClock.h"
#include "Menu.h"
#include "MenuImageBox.h"
#include "MenuProgressBar.h"
#include "MenuTextBox.h"
#include "XFont.h"
#include "XLogManager.h"
#include "XSprite.h"
#include "XString.h"
#include "level/DepthOrder.h"
#include "level/Level.h"
#include "level/LevelKinds.h"
#include "objects/Animation.h"
#include "objects/Creature.h"
#include "objects/GameObject.h"
#include "objects/Player.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kPowerUpBarColour = 0x99D4FD43; // ARGB
// Power-up pictures: player 1's row starts at the left, player 2's at the right, one picture
// every kPowerUpStep pixels while x stays on the player's side of kPowerUpMiddleX.
constexpr XPoint kPowerUpFirst[2] = {{40, 40}, {600, 40}};
// Rows hold 7 points each: player 1 at x 40, 80 ... 280, and player 2 at x 600, 560 ... 360. Both
// stop before 320.
constexpr int kPowerUpStep = 40;
constexpr int kPowerUpMiddleX = 320;
// Key boxes per player in the side bar, named img_p1_key1 to img_p1_key15 (p2 likewise).
constexpr int kKeySlots = 15;
// Keys fill the slots in this order: red keys first, then blue, then gold.
constexpr const char* kKeyFiles[] = {"redkey.xml", "bluekey.xml", "goldkey.xml"};

// Sort key for DepthOrder: the object's y position shifted by its own depth offset.
int DepthKey(GameObject& object)
{
    return object.GetPosition().y + object.GetDepthOffset();
}

bool Overlaps(const XRect& a, const XRect& b)
{
    // Edges are half-open, so touching rectangles do not overlap: a at x 0, w 10 against b at x 10
    // gives 10 < 10, false.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

template <class T> T* Control(Menu* menu, const std::string& name)
{
    // Null when there is no side bar, no control of that name, or a control of another type;
    // callers then skip the update.
    return menu != nullptr ? dynamic_cast<T*>(menu->GetControl(name)) : nullptr;
}

} // namespace

// Negative times show as 00:00. Minutes and seconds are padded to two digits, and a leading zero
// becomes a space: 125000 ms gives "02:05", shown as " 2:05".
std::string Level::TimerText(int millisecondsLeft)
{
    const int left = std::max(millisecondsLeft, 0);
    std::string text =
        IntToPaddedString(left / 60000, 2) + ":" + IntToPaddedString((left / 1000) % 60, 2);
    if (text[0] == '0') {
        text[0] = ' ';
    }
    return text;
}

std::string Level::ScoreText(int score)
{
    // Right-aligned in 9 characters: 1234 becomes five spaces followed by "1234".
    const std::string digits = IntToString(score);
    // Longer scores are shown whole rather than cut.
    return digits.size() >= 9 ? digits : std::string(9 - digits.size(), ' ') + digits;
}

// Creatures also draw their active power-ups and are counted for the debug text. The font is
// created only when debug info first needs it, and the object's rectangle is written at its screen
// position.
void Level::DrawObjectAndDebug(GameObject& object, int& creaturesDrawn)
{
    const XPoint origin{0, 0};
    object.Draw(camera_, origin);
    if (object.GetTypeId() == ObjectType::kCreature) {
        if (auto* creature = dynamic_cast<Creature*>(&object)) {
            creature->DrawActivePowerUps(camera_, origin);
        }
        ++creaturesDrawn;
    }
    if (showDebugInfo_) {
        if (defaultFont_ == nullptr) {
            defaultFont_ = std::make_unique<XFont>("resources\\fnt_tahoma_8pt");
        }
        const XPoint at = object.GetPosition();
        defaultFont_->Draw({at.x - camera_.x, at.y - camera_.y}, object.GetRect().ToString(","));
    }
}

void Level::Draw()
{
    const XPoint origin{0, 0};
    // Top-left visible cell and the pixel shift inside it: with tileSize 32 and camera x 100, c0
    // is 3 and offsetX is 4, so column 3 lands at screen x -4.
    const int c0 = camera_.x / tileSize_;
    const int r0 = camera_.y / tileSize_;
    const int offsetX = camera_.x % tileSize_;
    const int offsetY = camera_.y % tileSize_;
    const auto forVisibleCells = [&](auto&& visit) {
        // The bounds are inclusive, so one extra row and column are visited to cover the partly
        // shown edge cells; cells outside the grid are skipped.
        for (int j = 0; j <= drawWindow_.y; ++j) {
            for (int i = 0; i <= drawWindow_.x; ++i) {
                const int column = c0 + i;
                const int row = r0 + j;
                if (CellInGrid(column, row)) {
                    visit(column, row, XPoint{i * tileSize_ - offsetX, j * tileSize_ - offsetY});
                }
            }
        }
    };

    // 1. Floor.
    forVisibleCells([&](int column, int row, const XPoint& screen) {
        // A floor picture, when loaded, is drawn as frame 0 in every visible cell instead of the
        // floor grid's tiles.
        if (floorSprite_ != nullptr) {
            floorSprite_->DrawFrame(screen, 0);
        } else if (GameObject* tile = floorGrid_[CellIndex(column, row)];
                   tile != nullptr && tile->GetTypeId() == ObjectType::kTileObject) {
            tile->Draw(camera_, origin);
        }
    });

    // 2. Active objects of the buckets near the view, by depth: the regions the extended view
    // overlaps and the ring around them (an object is listed by its position, so its picture
    // may reach one region further), taken in bucket order.
    const XRect view{camera_.x, camera_.y, viewSize_.x + 2 * tileSize_,
                     viewSize_.y + 2 * tileSize_};
    // Objects of draw layer 2 go to `last`, which is drawn after everything else.
    DepthOrder main;
    DepthOrder last;
    lastDrawGathered_ = 0;
    // Nothing is gathered before the regions are set up.
    if (regionPixels_ > 0 && !buckets_.empty()) {
        // FloorDiv rounds negative coordinates down. With regionPixels 128, view.x 300 and w 704,
        // the columns run from 2 - 1 = 1 to 1003 / 128 + 1 = 8, clamped to the grid.
        const int firstColumn = std::max(FloorDiv(view.x, regionPixels_) - 1, 0);
        const int lastColumn =
            std::min(FloorDiv(view.x + view.w - 1, regionPixels_) + 1, regionsPerRow_ - 1);
        const int firstRow = std::max(FloorDiv(view.y, regionPixels_) - 1, 0);
        const int lastRow =
            std::min(FloorDiv(view.y + view.h - 1, regionPixels_) + 1, regionsPerColumn_ - 1);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const RegionBucket& bucket =
                    buckets_[static_cast<std::size_t>(column + row * regionsPerRow_)];
                for (int i = 0; i < bucket.Size(); ++i) {
                    if (GameObject* object = bucket.Data()[i]) {
                        (object->GetDrawLayer() == 2 ? last : main).Add(DepthKey(*object), object);
                        ++lastDrawGathered_;
                    }
                }
            }
        }
    }
    // Both lists are sorted here because the shadow step already walks `main` in its final order.
    main.Sort();
    last.Sort();

    // 3. Tile objects of the grid.
    forVisibleCells([&](int column, int row, const XPoint&) {
        GameObject* object = tileGrid_[CellIndex(column, row)];
        // Only tile objects are drawn here; other grid objects wait until step 5, so they cover
        // the shadows.
        if (object != nullptr && object->GetTypeId() == ObjectType::kTileObject) {
            object->Draw(camera_, origin);
        }
    });
    // 4. Shadows.
    if (drawShadows_) {
        // Shadows come from every visible grid object and from main-list objects inside the view;
        // last-list objects cast none.
        forVisibleCells([&](int column, int row, const XPoint&) {
            if (GameObject* object = tileGrid_[CellIndex(column, row)]) {
                object->DrawShadow(camera_);
            }
        });
        for (const DepthOrder::Entry& entry : main.Entries()) {
            if (GameObject* object = entry.object; Overlaps(object->GetRect(), view)) {
                object->DrawShadow(camera_);
            }
        }
    }
    // 5. The other grid objects.
    forVisibleCells([&](int column, int row, const XPoint&) {
        GameObject* object = tileGrid_[CellIndex(column, row)];
        if (object == nullptr || object->GetTypeId() == ObjectType::kTileObject) {
            return;
        }
        if (object->GetDrawLayer() == 2) {
            // Grid objects of draw layer 2 join the already sorted last list through Append rather
            // than Add.
            last.Append(DepthKey(*object), object);
        } else {
            object->Draw(camera_, origin);
        }
    });
    // 6, 7. The main list, then the last list.
    int creaturesDrawn = 0;
    for (const DepthOrder* list : {&main, &last}) {
        for (const DepthOrder::Entry& entry : list->Entries()) {
            // Both lists use the same view test as the shadows, so an object out of view is
            // neither shadowed nor drawn.
            if (GameObject* object = entry.object; Overlaps(object->GetRect(), view)) {
                DrawObjectAndDebug(*object, creaturesDrawn);
            }
        }
    }
    // 8. Side bar.
    if (sideBar_ != nullptr) {
        sideBar_->Draw();
    }
    // 9. Power-up pictures.
    for (int slot = 0; slot < 2; ++slot) {
        // A slot gets power-up pictures only when its LevelPlayer is a Player.
        if (auto* player = dynamic_cast<Player*>(players_[static_cast<std::size_t>(slot)])) {
            DrawPowerUpPictures(*player, slot);
        }
    }
    // 10. Debug text.
    if (showDebugInfo_) {
        DrawDebugText(creaturesDrawn);
    }
    // Animations advance once per Draw call, after everything has been drawn.
    AdvanceAnimations();
}

std::vector<XPoint> Level::PowerUpPicturePoints(int slot)
{
    const bool left = slot == 0;
    std::vector<XPoint> points;
    for (XPoint point = kPowerUpFirst[left ? 0 : 1];
         left ? point.x < kPowerUpMiddleX : point.x > kPowerUpMiddleX;
         point.x += left ? kPowerUpStep : -kPowerUpStep) {
        points.push_back(point);
    }
    return points;
}

XRect Level::PowerUpTimeBar(const XPoint& point)
{
    // A 32 x 5 bar centred on the point and placed 8 pixels below it.
    return XRect{point.x - 16, point.y + 8, 32, 5};
}

void Level::DrawPowerUpPictures(Player& player, int slot)
{
    Creature* creature = player.GetCharacter();
    if (creature == nullptr) {
        return;
    }
    const std::vector<XPoint> points = PowerUpPicturePoints(slot);
    std::size_t next = 0;
    for (GameObject* powerUp : creature->GetActivePowerUps()) {
        // Each power-up not drawn on its wearer takes the next free point. Power-ups past the end
        // of the row get no picture, but their animation still advances below.
        if (!DrawsOnWearer(*powerUp) && next < points.size()) {
            const XPoint point = points[next++];
            DrawTimeBar(*powerUp, PowerUpTimeBar(point), kPowerUpBarColour);
            powerUp->DrawAt(point);
        }
        if (Animation* animation = powerUp->GetCurrentAnimation()) {
            animation->Frame(true);
        }
    }
}

void Level::DrawDebugText(int creaturesDrawn)
{
    if (defaultFont_ == nullptr) {
        defaultFont_ = std::make_unique<XFont>("resources\\fnt_tahoma_8pt");
    }
    std::vector<std::string> lines = {"CameraPos: " + IntToString(camera_.x) + ", " +
                                          IntToString(camera_.y),
                                      "ScreenTileCorner: " + IntToString(camera_.x / tileSize_) +
                                          ", " + IntToString(camera_.y / tileSize_)};
    // Player 1's lines appear only when that slot has a creature.
    if (players_[0] != nullptr && players_[0]->GetCreature() != nullptr) {
        const XPoint at = players_[0]->GetCreature()->GetPosition();
        lines.push_back("Player 1 TilePos: " + IntToString(at.x / tileSize_) + ", " +
                        IntToString(at.y / tileSize_));
        lines.push_back("Player 1 WorldPos: " + IntToString(at.x) + ", " + IntToString(at.y));
        lines.push_back("Player 1 Region Index: " + IntToString(BucketOf(at)));
    }
    lines.push_back("Active Objects: " + IntToString(activeCount_));
    lines.push_back("Object->Object Collisions: " + IntToString(collisionTests_));
    lines.push_back("Creatures Drawn: " + IntToString(creaturesDrawn));
    // The time line appears only when the level has a time limit.
    if (levelTimeLimit_ > 0) {
        const int left = TimeLeft();
        lines.push_back("Time Left: " + IntToString(left / 60000) + ":" +
                        IntToPaddedString((left / 1000) % 60, 2));
    }
    // The lines start at y 18, 10 pixels apart.
    int y = 18;
    for (const std::string& line : lines) {
        defaultFont_->Draw({5, y}, line);
        y += 10;
    }
}

void Level::UpdateHud(bool fullRefresh)
{
    if (sideBar_ == nullptr) {
        return;
    }
    if (levelTimeLimit_ > 0) {
        const int left = TimeLeft();
        if (timerControl_ != nullptr) {
            timerControl_->SetText(TimerText(left));
        }
        // One sound a second from 15 seconds left; a jump past a second ends the countdown.
        if (left / 1000 == countdown_ && countdown_ >= 0) {
            --countdown_;
            if (outOfTimeSound_ != nullptr) {
                PlaySample(outOfTimeSound_);
            } else {
                XLogManager::Instance()->Log(100, "Out Of Time Sound is not valid");
            }
        }
    }
    // Sums the crystals collected by both players that have stats.
    if (crystals_ > 0) {
        if (auto* bar = Control<MenuProgressBar>(sideBar_.get(), "pb_crystals")) {
            int collected = 0;
            for (LevelPlayer* player : players_) {
                if (const auto it = stats_.find(player); player != nullptr && it != stats_.end()) {
                    collected += it->second->crystalsCollected;
                }
            }
            bar->SetClampedValue(collected);
            bar->maximum = crystals_;
            // The value is clamped again after the maximum is replaced, so it never exceeds the
            // new maximum.
            bar->value = std::min(bar->value, bar->maximum);
        }
    }
    if (auto* player = dynamic_cast<Player*>(players_[0])) {
        UpdatePlayerHud(*player, "p1", fullRefresh);
    }
    if (auto* player = dynamic_cast<Player*>(players_[1])) {
        UpdatePlayerHud(*player, "p2", fullRefresh);
    }
}

void Level::UpdatePlayerHud(Player& player, const char* prefix, bool fullRefresh)
{
    Menu* menu = sideBar_.get();
    const std::string p = prefix;
    Creature* creature = player.GetCharacter();
    if (creature != nullptr) {
        if (auto* health = Control<MenuProgressBar>(menu, "pb_" + p + "_health")) {
            // Negative health shows as 0.
            health->SetClampedValue(std::max(creature->GetHealth(), 0));
            health->maximum = creature->GetMaxHealth();
            health->value = std::min(health->value, health->maximum);
        }
        if (auto* specials = Control<MenuProgressBar>(menu, "pb_" + p + "_specials")) {
            specials->SetClampedValue(creature->GetSpecialCharges());
        }
    }
    // The key boxes are rebuilt only when the inventory changed or a full refresh is asked for,
    // and the flag is cleared first.
    if (player.IsInventoryChanged() || fullRefresh) {
        player.SetInventoryChanged(false);
        int slot = 0;
        for (const char* key : kKeyFiles) {
            const int count = player.CountItems(key);
            // For example, 2 red keys and 1 gold key fill slots 1 and 2 with red and slot 3 with
            // gold, and slots 4 to 15 are then cleared. Keys past slot 15 are not shown.
            for (int i = 0; i < count && slot < kKeySlots; ++i) {
                ++slot;
                if (auto* box =
                        Control<MenuImageBox>(menu, "img_" + p + "_key" + IntToString(slot))) {
                    box->SetImage(player.GetKeyThumbnail(key));
                }
            }
        }
        for (int rest = slot + 1; rest <= kKeySlots; ++rest) {
            if (auto* box = Control<MenuImageBox>(menu, "img_" + p + "_key" + IntToString(rest))) {
                box->SetImage(nullptr);
            }
        }
    }
    // The score is rewritten on every call, changed or not.
    if (auto* score = Control<MenuTextBox>(menu, "txt_" + p + "_score")) {
        score->SetText(ScoreText(player.GetScore()));
    }
}
