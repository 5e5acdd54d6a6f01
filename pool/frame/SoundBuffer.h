// One loaded sound: its PCM converted once for the mixer and one fixed mixer channel per
// buffer, so playing it again restarts it instead of piling up copies. A SoundBuffer without
// channels (no audio device) is harmless: Play and Reset answer ResultNotInitialized.
#pragma once

#include "AudioOutput.h"
#include "ResultCodes.h"

#include <cstdint>
#include <memory>
#include <vector>

class SoundBuffer {
public:
    // Takes the converted samples and the channels allocated for it (one per buffer).
    SoundBuffer(std::unique_ptr<platform::MixerChunk> chunk, std::vector<int> channels,
                std::uint32_t size);
    virtual ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Plays once from the start on a free channel (the least recently started one when all
    // play). volume is in hundredths of a decibel, 0 = full; priority and flags are accepted for
    // the callers' sake and only flags 0 (play once) is supported.
    HResult Play(int priority, int flags, int volume);
    // Puts every buffer back to its start: a playing one starts over.
    HResult Reset();
    // The channel Play would use now; -1 without channels.
    int PickFreeBuffer() const;

    std::uint32_t Size() const { return size_; } // bytes of the file's data chunk
    const std::vector<int>& Channels() const { return channels_; }

private:
    std::unique_ptr<platform::MixerChunk> chunk_;
    std::vector<int> channels_;
    std::vector<int> volumes_; // mixer volume last set on each channel
    std::uint32_t size_ = 0;
    std::size_t nextWhenBusy_ = 0;
};
