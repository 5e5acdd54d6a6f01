// Level: the exit set-up of the loader, against the players passed to the load (the level's
// own slots are filled only afterwards).
#include "level/Level.h"
#include "level/LevelKinds.h"
#include "objects/GameObject.h"
#include "objects/Player.h"

void Level::SetUpExit(GameObject& exit, Player* const players[2])
{
    ++openExits_;
    bool handled = false;
    const XPoint position = exit.GetPosition();
    const std::string key =
        XPoint{position.x / tileSize_ - 1, position.y / tileSize_ - 1}.ToString(",");
    for (int slot = 0; slot < 2; ++slot) {
        Player* player = players[slot];
        if (player == nullptr) {
            continue;
        }
        bool completed = false;
        const std::string target = ExitTargetLevel(exit);
        if (!target.empty()) {
            completed = player->HasCompletedLevel(target);
        } else {
            const auto entry = exits_.find(key);
            if (hub_ && !handled && (entry == exits_.end() || entry->second.empty())) {
                // A hub exit that leads nowhere is locked and not counted.
                handled = true;
                LockExit(exit, false);
                --openExits_;
            }
            completed = player->HasCompletedLevel(entry != exits_.end() ? entry->second : "");
        }
        if (completed && !handled) {
            handled = true;
            LockExit(exit, true);
            --openExits_;
        }
    }
}
