/*
 * Plays one music file through SDL_mixer's single music slot, looping until it is stopped. The
 * constructor opens the file only when the mixer already has an audio device. Play applies the
 * stream's own volume, starts the music and records the stream in the shared current_ pointer.
 * Stop and SetVolume check that pointer, so they touch the mixer only for the stream that owns the
 * slot.
 */
#include "MusicStream.h"

#include "KSystem.h"
#include "SoundSample.h"
#include "XLogManager.h"

#include <algorithm>
#include <cmath>

MusicStream::MusicStream(const std::string& fileName)
{
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        XLogManager::Instance()->Log(1,
                                     "MusicStream::MusicStream: no audio device for " + fileName);
        return;
    }
    stream_ = Mix_LoadMUS(KSystem::AppRelativePath(fileName).c_str());
    if (stream_ == nullptr) {
        XLogManager::Instance()->Log(1, "MusicStream::MusicStream: cannot open " + fileName + ": " +
                                            Mix_GetError());
        return;
    }
    const double seconds = Mix_MusicDuration(stream_);
    // The duration is in seconds and becomes rounded milliseconds, capped at 2e9 so it fits an
    // int; for example, 3.2 s gives 3200, and an unknown or zero duration gives 0.
    length_ = seconds > 0.0 ? static_cast<int>(std::lround(std::min(seconds * 1000.0, 2.0e9))) : 0;
}

MusicStream::~MusicStream()
{
    Close();
}

int MusicStream::Play()
{
    if (stream_ == nullptr) {
        return -1;
    }
    // The volume goes first so the music never starts loud.
    Mix_VolumeMusic(MixerVolume(volume_));
    if (Mix_PlayMusic(stream_, -1) != 0) {
        XLogManager::Instance()->Log(1, std::string("MusicStream::Play: ") + Mix_GetError());
        if (IsPlayingThis()) {
            // After a failed play, no stream of ours owns the slot.
            current_ = nullptr;
        }
        return -1;
    }
    current_ = this;
    channel_ = 0;
    startTime_ = KSystem::Milliseconds();
    return channel_;
}

bool MusicStream::Stop()
{
    if (stream_ == nullptr) {
        return false;
    }
    if (IsPlayingThis()) {
        Mix_HaltMusic();
        current_ = nullptr;
    }
    return true;
}

void MusicStream::SetVolume(int volume)
{
    volume_ = std::clamp(volume, 0, 255);
    if (channel_ >= 0 && IsPlayingThis()) {
        Mix_VolumeMusic(MixerVolume(volume_));
    }
}

void MusicStream::Close()
{
    if (stream_ == nullptr) {
        return;
    }
    Stop();
    Mix_FreeMusic(stream_);
    stream_ = nullptr;
}
