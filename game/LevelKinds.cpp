// The loader's and the drawing's questions to particular kinds. Until a kind's class exists
// its objects answer as plain objects: no crystal, no text, no target, nothing to open.
#include "LevelKinds.h"

#include "GameObject.h"
#include "Player.h"
#include "XRect.h"

bool IsCrystalPowerUp(const GameObject& /*object*/)
{
    return false;
}

void SetInfoCentreText(GameObject& /*infoCentre*/, const std::string& /*text*/)
{
}

std::string ExitTargetLevel(const GameObject& /*exit*/)
{
    return {};
}

void LockExit(GameObject& /*exit*/, bool /*showCompleted*/)
{
}

bool DrawsOnWearer(const GameObject& /*powerUp*/)
{
    return false;
}

void DrawTimeBar(GameObject& /*powerUp*/, const XRect& /*rect*/, unsigned /*colour*/)
{
}

void OpenWithPermanentKeys(GameObject& /*exitOrDoor*/, Player& /*player*/)
{
}
