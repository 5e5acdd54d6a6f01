// The sound device of the pool game and the factory of its sounds, over SDL2_mixer. When no
// audio device can be opened the game runs silent: Initialize fails with a debug-log line and
// CreateSound answers ResultNotInitialized, which the callers treat as "no sounds".
#pragma once

#include "AudioOutput.h"
#include "ResultCodes.h"
#include "SoundBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WaveFile;

class DirectSoundManager {
public:
    DirectSoundManager() = default;
    ~DirectSoundManager();
    DirectSoundManager(const DirectSoundManager&) = delete;
    DirectSoundManager& operator=(const DirectSoundManager&) = delete;

    // Releases any old device and opens one with the given output format (the game asks for
    // 2 channels, 22050 samples per second, 16 bits; the mixer may pick a close format).
    HResult Initialize(int channels, int samplesPerSecond, int bitsPerSample);

    // Loads a WAVE file (user folder, then data root) into a sound with bufferCount channels.
    // ResultNotInitialized without a device, ResultInvalidArgument for an empty name or a count
    // of 0, ResultFail for a missing, empty or unreadable file (a bad file is logged).
    HResult CreateSound(std::unique_ptr<SoundBuffer>& out, const std::string& name,
                        std::uint32_t bufferCount = 1);
    // The same from the bytes of a WAVE file.
    HResult CreateSoundFromMemory(std::unique_ptr<SoundBuffer>& out,
                                  std::vector<std::uint8_t> bytes, const std::string& name,
                                  std::uint32_t bufferCount = 1);

    bool IsOpen() const { return device_ && device_->IsOpen(); }

private:
    HResult MakeSound(std::unique_ptr<SoundBuffer>& out, WaveFile& wave, const std::string& name,
                      std::uint32_t bufferCount);

    std::unique_ptr<platform::AudioDevice> device_;
};
