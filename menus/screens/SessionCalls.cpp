#include "SessionCalls.h"

#include "Game.h"
#include "GameClock.h"
#include "Quellbay.h"
#include "XLogManager.h"

bool LoadSaveIntoSession(Quellbay& application, const std::string& saveFileName)
{
    Game* game = application.GetGame();
    if (game == nullptr) {
        XLogManager::Instance()->Log(1, "No game session to load " + saveFileName + " into");
        return false;
    }
    // The session logs why a save is refused; the screen only stays.
    return game->LoadGame(saveFileName);
}

void StartGameClock()
{
    GameClock::ResetLastReading();
    GameClock::SetFrozen(false);
}
