/*
 * Plays one mixer chunk on a fixed set of channels. PickFreeBuffer chooses an idle channel or
 * rotates through busy ones, Play records that choice and the volume, Reset restarts whatever
 * still plays, and the destructor halts every channel.
 */
#include "SoundBuffer.h"

SoundBuffer::SoundBuffer(std::unique_ptr<platform::MixerChunk> chunk, std::vector<int> channels,
                         std::uint32_t size)
    : chunk_(std::move(chunk)), channels_(std::move(channels)),
      volumes_(channels_.size(), MIX_MAX_VOLUME), size_(size)
{
    // Without samples the channel list is emptied, so Play and Reset report ResultNotInitialized
    // and the destructor halts nothing.
    if (!chunk_)
        channels_.clear();
}

SoundBuffer::~SoundBuffer()
{
    for (const int channel : channels_)
        platform::HaltChannel(channel);
}

int SoundBuffer::PickFreeBuffer() const
{
    if (channels_.empty())
        return -1;
    for (const int channel : channels_) {
        if (!platform::IsChannelPlaying(channel))
            return channel;
    }
    // With all channels busy, takes the one after the last started, wrapping: with channels {3, 4}
    // and 4 started last, nextWhenBusy_ is 2 and 2 % 2 picks 3.
    return channels_[nextWhenBusy_ % channels_.size()];
}

HResult SoundBuffer::Play(int, int, int volume)
{
    if (channels_.empty())
        return ResultNotInitialized;
    const int channel = PickFreeBuffer();
    std::size_t index = 0;
    // PickFreeBuffer only returns members of channels_, so this search always stops inside the
    // vector.
    while (channels_[index] != channel)
        ++index;
    nextWhenBusy_ = index + 1;
    volumes_[index] = platform::MixerVolumeFromHundredthsOfDecibel(volume);
    return chunk_->PlayOn(channel, volumes_[index]) ? ResultOk : ResultFail;
}

HResult SoundBuffer::Reset()
{
    if (channels_.empty())
        return ResultNotInitialized;
    HResult result = ResultOk;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        // Only channels still playing are restarted, each at the volume Play last set on it; idle
        // ones are left alone.
        if (platform::IsChannelPlaying(channels_[i]) && !chunk_->PlayOn(channels_[i], volumes_[i]))
            result = ResultFail;
    }
    return result;
}
