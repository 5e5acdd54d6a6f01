/*
 * Loads sound effects and turns play calls into pending marks that SoundManager::Update acts on,
 * and converts 0..255 volumes to the mixer's range.
 */
#include "SoundSample.h"

#include "KSystem.h"
#include "XLogManager.h"

#include <algorithm>

int MixerVolume(int volume)
{
    const int clamped = std::clamp(volume, 0, 255);
    // Adding 127 rounds to the nearest value: 255 gives 128, and 128 gives (16384 + 127) / 255 =
    // 64.
    return (clamped * MIX_MAX_VOLUME + 127) / 255;
}

bool SoundSample::Load(const std::string& fileName, int volume)
{
    volume_ = volume;
    sample_.reset(Mix_LoadWAV(KSystem::AppRelativePath(fileName).c_str()));
    if (!sample_) {
        XLogManager::Instance()->Log(1, "SoundSample::Load: cannot load " + fileName + ": " +
                                            Mix_GetError());
        return false;
    }
    return true;
}

bool SoundSample::Play()
{
    if (!sample_ || !enabled_) {
        return false;
    }
    pending_ = true;
    return true;
}
