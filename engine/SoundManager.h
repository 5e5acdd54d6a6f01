// The sound-effect layer over SDL2_mixer: samples cached by file name, requests played once per
// main-loop turn, one global volume and on/off switch. Without an audio device the game runs
// silent: every fetch answers null, which callers already treat as "no sound".
#pragma once

#include "SoundSample.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class SoundManager {
public:
    // Milliseconds of real time; decides when a file that failed to load may be tried again.
    using Clock = std::function<std::uint32_t()>;

    // Empty cache, volume 255, effects on. An empty clock means KSystem::Milliseconds.
    explicit SoundManager(Clock clock = {});
    // Frees every sample, then closes the mixer and the audio subsystem if Init opened them.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Opens the audio device at 44100 Hz with `channels` mixing channels (held to 1..256).
    // Always true: when no device can be opened a level-1 line says so and the game runs silent.
    bool Init(int channels);
    bool IsSilent() const { return !audioOpen_; }

    // The cached sample of that name, loading it at the first fetch; null when it cannot be
    // loaded (not cached; tried again at most once per second) or when the game runs silent.
    SoundSample* GetSample(const std::string& fileName);

    // Plays each requested sample once, in name order, on a free channel at its volume; a
    // request that finds no free channel is dropped. With effects off, requests are dropped.
    // Called once per main-loop turn.
    void Update();

    // 0..255 for every channel, the music and every cached sample.
    void SetVolume(int volume);
    // Also clears every pending request when switched off, so nothing plays later.
    void EnableSounds(bool enabled);
    // Pauses or resumes every channel and the music.
    void PauseAll(bool paused);

    int GetVolume() const { return volume_; }
    bool IsEnabled() const { return enabled_; }

private:
    std::map<std::string, std::unique_ptr<SoundSample>> samples_;
    std::map<std::string, std::uint32_t> failedAt_; // name -> clock reading of the last failure
    Clock clock_;
    int volume_ = 255; // 0..255
    bool enabled_ = true;
    bool subsystemStarted_ = false;
    bool audioOpen_ = false;
};
