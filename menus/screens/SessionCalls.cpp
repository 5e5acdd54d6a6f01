#include "SessionCalls.h"

#include "GameClock.h"
#include "Quellbay.h"
#include "XLogManager.h"

bool LoadSaveIntoSession(Quellbay& application, const std::string& saveFileName)
{
    // Reading a save into a session comes with the session's save games; until then no save
    // can be continued and the screen stays.
    if (application.GetGame() == nullptr) {
        XLogManager::Instance()->Log(1, "No game session to load " + saveFileName + " into");
        return false;
    }
    XLogManager::Instance()->Log(1, "Loading a save into the session is not available yet");
    return false;
}

void StartGameClock()
{
    GameClock::ResetLastReading();
    GameClock::SetFrozen(false);
}
