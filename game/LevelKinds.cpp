// The loader's and the drawing's questions to particular kinds. Exits and power-ups answer as
// plain objects until their classes exist: no crystal, no target, nothing to lock.
#include "LevelKinds.h"

#include "Door.h"
#include "GameObject.h"
#include "InfoCenter.h"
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
