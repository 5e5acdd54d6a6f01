// The level fixture with the real door, key, container, exit, generator, power-up, teleporter
// and info-centre classes registered, and object files for them with animations that step on
// every drawn frame (frame delay 0), so a test steps them with Level::AdvanceAnimations.
#pragma once

#include "level_fixture.h"

#include <string>

namespace objtest {

// One animation element: frames first..last, action frame (-1: none), collision box, one-time.
std::string AnimXml(const std::string& name, int first, int last, int actionFrame = -1,
                    bool oneTime = false, const std::string& rect = "0,0,32,32");
// The four door/container animations: closed 0, open 4, closing 4..0, opening 0..4 (action
// frame 3 when given).
std::string FourStateAnims(int openingActionFrame = -1);
std::string DoorXml(const std::string& openKey, const std::string& extra = "");
std::string KeyXml(const std::string& name, const std::string& type, const std::string& extra = "");
std::string ContainerXml(const std::string& openKey, const std::string& offset,
                         int actionFrame = 3);

class KindsTest : public LevelTest {
protected:
    void SetUp() override;

    // A copy of resources/<file> through the session's library; null when refused.
    template <class T> T* Make(const std::string& file)
    {
        return dynamic_cast<T*>(game_->GetObject(file));
    }
    // Steps every animation of the level n times.
    void Advance(int n);
};

} // namespace objtest
