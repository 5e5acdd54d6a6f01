/*
 * Encodes interleaved float samples to Ogg Vorbis in memory. VorbisStream owns the libvorbis and
 * libogg state. Start sets up a VBR encoder and writes the three header packets onto pages of
 * their own. Write then feeds the audio in chunks, marks the end, and drains each finished page
 * into a byte string. Start must succeed before Write, and Write runs once, since it ends the
 * stream.
 */
#include "OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

// The libvorbis and libogg state of one encode, cleared in reverse order of set-up.
class VorbisStream {
public:
    VorbisStream() { vorbis_info_init(&info_); }
    ~VorbisStream()
    {
        // streaming_ is set only after Start has initialised these structures, so a failed Start
        // clears only the info set up in the constructor.
        if (streaming_) {
            ogg_stream_clear(&ogg_);
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
            vorbis_comment_clear(&comment_);
        }
        vorbis_info_clear(&info_);
    }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    bool Start(int channels, float quality, int serial)
    {
        if (vorbis_encode_init_vbr(&info_, channels, kSampleRate, quality) != 0) {
            return false;
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&ogg_, serial);
        streaming_ = true;
        ogg_packet header;
        ogg_packet comments;
        ogg_packet codebooks;
        // Vorbis needs these three header packets first, in this order.
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comments, &codebooks);
        ogg_stream_packetin(&ogg_, &header);
        ogg_stream_packetin(&ogg_, &comments);
        ogg_stream_packetin(&ogg_, &codebooks);
        // Audio starts on a fresh page, as players expect.
        ogg_page page;
        while (ogg_stream_flush(&ogg_, &page) != 0) {
            Append(page);
        }
        return true;
    }

    void Write(const Audio& audio)
    {
        constexpr std::size_t kChunk = 4096;
        const std::size_t frames = audio.Frames();
        for (std::size_t at = 0; at < frames; at += kChunk) {
            const std::size_t count = std::min(kChunk, frames - at);
            // libvorbis takes audio per channel, so the interleaved frames are split into
            // buffer[channel][frame]. For example, 10000 frames go in as chunks of 4096, 4096 and
            // 1808.
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) {
                for (int c = 0; c < audio.channels; ++c) {
                    buffer[c][i] = audio.samples[(at + i) * audio.channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            Drain();
        }
        // Writing zero frames marks the end of input, which lets the encoder emit its last blocks
        // and the end-of-stream packet.
        vorbis_analysis_wrote(&dsp_, 0);
        Drain();
    }

    std::string& Bytes() { return bytes_; }

private:
    void Drain()
    {
        // Each ready block is analysed, passed through bitrate management and packetised; pageout
        // returns only full pages.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&ogg_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&ogg_, &page) != 0) {
                    Append(page);
                }
            }
        }
        ogg_page page;
        // Once the final packet is in, the partial last page is flushed, or it would stay in the
        // stream state.
        if (ogg_stream_eos(&ogg_) != 0) {
            while (ogg_stream_flush(&ogg_, &page) != 0) {
                Append(page);
            }
        }
    }

    // An Ogg page is stored as its header bytes followed by its body bytes.
    void Append(const ogg_page& page)
    {
        bytes_.append(reinterpret_cast<const char*>(page.header),
                      static_cast<std::size_t>(page.header_len));
        bytes_.append(reinterpret_cast<const char*>(page.body),
                      static_cast<std::size_t>(page.body_len));
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state ogg_{};
    bool streaming_ = false;
    std::string bytes_;
};

} // namespace

bool EncodeOggVorbis(const Audio& audio, float quality, int serial, std::string& bytes,
                     std::string& error)
{
    VorbisStream stream;
    if (!stream.Start(audio.channels, quality, serial)) {
        error = "the Vorbis encoder refused the settings";
        return false;
    }
    stream.Write(audio);
    // bytes is assigned only on success; on failure only error is set.
    bytes = std::move(stream.Bytes());
    return true;
}
