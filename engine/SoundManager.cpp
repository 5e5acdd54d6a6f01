/*
 * Owns the audio device and a cache of sound effects keyed by file name. Init opens the device.
 * GetSample loads and caches samples, copying the manager's volume and on/off switch onto each
 * one. SoundSample::Play only marks a sample pending, and Update, once per main-loop turn, starts
 * each pending sample on a free channel and clears the mark. A file that fails to load is
 * remembered with the clock reading of the failure, so it is tried again at most once per
 * kRetryInterval.
 */
#include "SoundManager.h"

#include "KSystem.h"
#include "XLogManager.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr std::uint32_t kRetryInterval = 1000; // ms between two tries of a failed file

} // namespace

SoundManager::SoundManager(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(&KSystem::Milliseconds))
{
}

SoundManager::~SoundManager()
{
    // The chunks are freed while the mixer is still open, before Mix_CloseAudio runs.
    samples_.clear();
    if (audioOpen_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundManager::Init(int channels)
{
    if (audioOpen_) {
        return true;
    }
    if (!subsystemStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            XLogManager::Instance()->Log(
                1, std::string("SoundManager::Init: no audio, running silent: ") + SDL_GetError());
            return true;
        }
        // This is set only on success, so a later Init after a failed subsystem start tries the
        // subsystem again; once the subsystem is up, a failed device open retries only Mix_Init
        // and Mix_OpenAudio.
        subsystemStarted_ = true;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        XLogManager::Instance()->Log(1, std::string("SoundManager::Init: no audio device, running "
                                                    "silent: ") +
                                            Mix_GetError());
        Mix_Quit();
        return true;
    }
    audioOpen_ = true;
    const int wanted = std::clamp(channels, 1, 256);
    if (wanted != channels) {
        XLogManager::Instance()->LogFormat(1, "SoundManager::Init: %d channels asked, using %d",
                                           channels, wanted);
    }
    Mix_AllocateChannels(wanted);
    Mix_Volume(-1, MixerVolume(volume_));
    return true;
}

SoundSample* SoundManager::GetSample(const std::string& fileName)
{
    if (const auto found = samples_.find(fileName); found != samples_.end()) {
        return found->second.get();
    }
    if (!audioOpen_) {
        return nullptr;
    }
    const std::uint32_t now = clock_();
    // The unsigned subtraction stays right across the clock's wrap: a failure at 4294967000 and
    // now = 200 give 496, so the file is still skipped.
    if (const auto failed = failedAt_.find(fileName);
        failed != failedAt_.end() && now - failed->second < kRetryInterval) {
        return nullptr;
    }
    auto sample = std::make_unique<SoundSample>();
    if (!sample->Load(fileName, volume_)) {
        failedAt_[fileName] = now;
        return nullptr;
    }
    failedAt_.erase(fileName);
    sample->enabled_ = enabled_;
    SoundSample* const result = sample.get();
    samples_.emplace(fileName, std::move(sample));
    return result;
}

void SoundManager::Update()
{
    for (auto& [name, sample] : samples_) {
        const bool wanted = enabled_ && sample->pending_ && sample->enabled_ && sample->sample_;
        // The mark is cleared for every sample, played or not, so a request made while silent or
        // switched off never plays later.
        sample->pending_ = false;
        if (!wanted || !audioOpen_) {
            continue;
        }
        // The channel is chosen and set up before the play, so a failure touches no channel.
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0) {
            continue;
        }
        Mix_Volume(channel, MixerVolume(sample->volume_));
        Mix_PlayChannel(channel, sample->sample_.get(), 0);
    }
}

void SoundManager::SetVolume(int volume)
{
    volume_ = std::clamp(volume, 0, 255);
    for (auto& entry : samples_) {
        entry.second->volume_ = volume_;
    }
    if (audioOpen_) {
        Mix_Volume(-1, MixerVolume(volume_));
        // The music volume is set here too, overriding what a playing MusicStream applied; that
        // stream's own volume is applied again at its next Play.
        Mix_VolumeMusic(MixerVolume(volume_));
    }
}

void SoundManager::EnableSounds(bool enabled)
{
    enabled_ = enabled;
    for (auto& entry : samples_) {
        entry.second->enabled_ = enabled;
        if (!enabled) {
            entry.second->pending_ = false;
        }
    }
}

void SoundManager::PauseAll(bool paused)
{
    if (!audioOpen_) {
        return;
    }
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}
