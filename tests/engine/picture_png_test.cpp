// PNG pictures that are cut short or damaged: every cut of a real file (with a text chunk
// before its pixels) fails at once with a log line (a decoder that reads stale bytes past the
// end can loop on the same chunk for ever), and a header that
// asks for an absurd size is refused before any pixel memory is taken.
#include "KGraphic.h"
#include "KPngDecoder.h"
#include "XLogManager.h"
#include "graphic_pictures.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using graphic_test::TestPicture;

// A picture whose compressed rows span many bytes: no two neighbouring pixels alike, alpha
// included, so that translucent pixels must come back as they were written.
TestPicture NoisyPicture()
{
    TestPicture picture = graphic_test::SolidPicture(48, 40, 0);
    std::uint32_t state = 1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            state = state * 214013u + 2531011u;
            picture.Set(x, y, state);
        }
    }
    return picture;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    }
}

// The IHDR chunk starts at byte 8: length 4, type 4, width 4, height 4, ... then its CRC.
void SetHeaderSize(std::string& png, std::uint32_t width, std::uint32_t height)
{
    PutBigEndian(png, 16, width);
    PutBigEndian(png, 20, height);
    PutBigEndian(png, 29, Crc32(reinterpret_cast<const std::uint8_t*>(png.data()) + 12, 17));
}

// A text chunk placed right after IHDR, as many writers put one: a reader that ignores a short
// read inside it sees the same stale chunk again and again.
void InsertTextChunk(std::string& png)
{
    constexpr std::size_t kAfterHeader = 33;
    const std::string body = std::string("tEXt") + "Comment" + '\0' + "written by the test";
    std::string chunk(4, '\0');
    PutBigEndian(chunk, 0, static_cast<std::uint32_t>(body.size() - 4));
    chunk += body;
    chunk.append(4, '\0');
    PutBigEndian(chunk, chunk.size() - 4,
                 Crc32(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    png.insert(kAfterHeader, chunk);
}

// A chunk with its length and checksum.
std::string Chunk(const std::string& type, const std::string& data)
{
    std::string chunk(4, '\0');
    PutBigEndian(chunk, 0, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    chunk += body;
    chunk.append(4, '\0');
    PutBigEndian(chunk, chunk.size() - 4,
                 Crc32(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    return chunk;
}

std::string BigEndian(std::uint32_t value)
{
    std::string bytes(4, '\0');
    PutBigEndian(bytes, 0, value);
    return bytes;
}

// The raw rows (each with its filter byte) as a zlib stream of one stored block.
std::string StoredZlib(const std::string& raw)
{
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char ch : raw) {
        a = (a + static_cast<std::uint8_t>(ch)) % 65521u;
        b = (b + a) % 65521u;
    }
    const auto length = static_cast<std::uint16_t>(raw.size());
    std::string stream = "\x78\x01\x01";
    stream += static_cast<char>(length & 0xFF);
    stream += static_cast<char>(length >> 8);
    stream += static_cast<char>(~length & 0xFF);
    stream += static_cast<char>((~length >> 8) & 0xFF);
    return stream + raw + BigEndian((b << 16) | a);
}

// A one-row picture of the given colour type (3 palette, 2 RGB, 0 grey) and 8-bit samples,
// with the ancillary chunks given placed before its pixels.
std::string SmallPng(int colourType, const std::string& ancillary, const std::string& row)
{
    const std::uint32_t width =
        static_cast<std::uint32_t>(row.size()) / (colourType == 2 ? 3u : 1u);
    const std::string header = BigEndian(width) + BigEndian(1) + '\x08' +
                               static_cast<char>(colourType) + std::string(3, '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + ancillary +
           Chunk("IDAT", StoredZlib(std::string(1, '\0') + row)) + Chunk("IEND", "");
}

using Decoded = std::optional<KPixels>;

// Decodes on a thread of its own; nullopt-of-nullopt means it had not returned within the
// limit. A decode that returned is joined, so its thread never outlives the test; only a hung
// one is left behind (detached) so that the test can still report it.
std::optional<Decoded> DecodeWithin(const std::string& path, std::chrono::seconds limit)
{
    auto promise = std::make_shared<std::promise<Decoded>>();
    std::future<Decoded> result = promise->get_future();
    std::thread decoder(
        [promise, path] { promise->set_value(KGraphic::DecodePicture(path, "PNG")); });
    if (result.wait_for(limit) != std::future_status::ready) {
        decoder.detach();
        return std::nullopt;
    }
    decoder.join();
    return result.get();
}

class DamagedPng : public testing::Test {
protected:
    void SetUp() override
    {
        XLogManager::Shutdown();
        XLogManager::Instance();
        ASSERT_TRUE(graphic_test::WritePng(whole_.string(), picture_));
        bytes_ = testfiles::Read(whole_);
        InsertTextChunk(bytes_);
        ASSERT_TRUE(testfiles::Write(whole_, bytes_));
        ASSERT_GT(bytes_.size(), 1000u) << "the picture should span many compressed bytes";
    }
    void TearDown() override { XLogManager::Shutdown(); }

    std::string LogText() const
    {
        return testfiles::Read(XLogManager::Instance()->GetLog()->GetFilePath());
    }

    const TestPicture picture_ = NoisyPicture();
    const std::filesystem::path whole_ = testfiles::Scratch() / "whole.png";
    const std::filesystem::path cut_ = testfiles::Scratch() / "cut.png";
    std::string bytes_;
};

// Generous: a sound decode of these bytes takes well under a millisecond.
constexpr std::chrono::seconds kHangLimit{20};

TEST_F(DamagedPng, WholeFileDecodesToItsPixels)
{
    const std::optional<Decoded> decoded = DecodeWithin(whole_.string(), kHangLimit);
    ASSERT_TRUE(decoded.has_value()) << "decode did not return";
    ASSERT_TRUE(decoded->has_value());
    EXPECT_EQ((*decoded)->width, picture_.width);
    EXPECT_EQ((*decoded)->height, picture_.height);
    EXPECT_EQ((*decoded)->rgba, picture_.rgba);
}

TEST_F(DamagedPng, EveryCutFailsAtOnceWithALogLine)
{
    // Every length through the header and the first rows, then a stride through the rest.
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length < bytes_.size(); length += length < 200 ? 1 : 37) {
        lengths.push_back(length);
    }
    // The closing 12-byte IEND chunk holds no pixels: a cut inside it still gives the whole
    // picture, exactly; every shorter cut loses pixel data and must fail.
    const std::size_t pixelsEnd = bytes_.size() - 12;
    for (std::size_t length = pixelsEnd - 2; length < bytes_.size(); ++length) {
        lengths.push_back(length);
    }
    for (const std::size_t length : lengths) {
        SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(bytes_.size()));
        ASSERT_TRUE(testfiles::Write(cut_, std::string_view(bytes_).substr(0, length)));
        const std::optional<Decoded> decoded = DecodeWithin(cut_.string(), kHangLimit);
        ASSERT_TRUE(decoded.has_value()) << "decode did not return";
        if (length < pixelsEnd) {
            EXPECT_FALSE(decoded->has_value());
        } else {
            ASSERT_TRUE(decoded->has_value());
            EXPECT_EQ((*decoded)->rgba, picture_.rgba);
        }
    }
    EXPECT_NE(LogText().find("KGraphic::LoadFromFile: cannot decode " + cut_.string()),
              std::string::npos)
        << LogText();
}

TEST_F(DamagedPng, DamagedBytesOrAbsurdSizesAreRefused)
{
    const struct {
        const char* label;
        std::uint32_t width; // 0: size left as written
        std::uint32_t height;
        std::size_t flipAt; // 0: no byte flipped; else from the end of the file
    } cases[] = {
        {"byte flipped inside the picture data", 0, 0, 40},
        {"width beyond the side limit", 1000000, 1, 0},
        {"pixels beyond the total limit", 16000, 16000, 0},
        {"zero height", 48, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string png = bytes_;
        if (c.width != 0 || c.height != 0) {
            SetHeaderSize(png, c.width, c.height);
        }
        if (c.flipAt != 0) {
            png[png.size() - c.flipAt] = static_cast<char>(png[png.size() - c.flipAt] ^ 0x5A);
        }
        ASSERT_TRUE(testfiles::Write(cut_, png));
        const std::optional<Decoded> decoded = DecodeWithin(cut_.string(), kHangLimit);
        ASSERT_TRUE(decoded.has_value()) << "decode did not return";
        EXPECT_FALSE(decoded->has_value());
    }
    // The same header rewrite with the true size still reads: the checksum is right.
    std::string png = bytes_;
    SetHeaderSize(png, static_cast<std::uint32_t>(picture_.width),
                  static_cast<std::uint32_t>(picture_.height));
    ASSERT_TRUE(testfiles::Write(cut_, png));
    const std::optional<Decoded> decoded = DecodeWithin(cut_.string(), kHangLimit);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->has_value());
}

// Pictures that carry gamma and colour-space chunks (as many painting programs write them)
// decode to the numbers stored in them: no chunk may change the game's colours.
TEST(PngColours, StoredValuesComeOutUnchanged)
{
    const std::string gamma = Chunk("gAMA", BigEndian(100000)); // gamma 1.0: linear samples
    const std::string chroma =
        Chunk("cHRM", BigEndian(31270) + BigEndian(32900) + BigEndian(64000) + BigEndian(33000) +
                          BigEndian(30000) + BigEndian(60000) + BigEndian(15000) + BigEndian(6000));
    const std::string palette = Chunk("PLTE", std::string("\xb7\x40\x10\x00\x80\xff", 6));
    const std::string paletteAlpha = Chunk("tRNS", std::string("\xff\x80", 2));
    const struct {
        const char* label;
        int colourType;
        std::string ancillary;
        std::string row;
        std::vector<std::uint8_t> rgba;
    } cases[] = {
        {"palette, gAMA",
         3,
         gamma + palette,
         std::string("\x00\x01", 2),
         {183, 64, 16, 255, 0, 128, 255, 255}},
        {"palette, gAMA and cHRM",
         3,
         gamma + chroma + palette,
         std::string("\x00\x01", 2),
         {183, 64, 16, 255, 0, 128, 255, 255}},
        {"palette with alpha, gAMA",
         3,
         gamma + palette + paletteAlpha,
         std::string("\x00\x01", 2),
         {183, 64, 16, 255, 0, 128, 255, 128}},
        {"palette, sRGB",
         3,
         Chunk("sRGB", std::string(1, '\0')) + gamma + palette,
         std::string("\x00\x01", 2),
         {183, 64, 16, 255, 0, 128, 255, 255}},
        {"RGB, gAMA and cHRM", 2, gamma + chroma, "\xb7\x40\x10", {183, 64, 16, 255}},
        {"grey, gAMA",
         0,
         Chunk("gAMA", BigEndian(45455)),
         "\xb7\x20",
         {183, 183, 183, 255, 32, 32, 32, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string png = SmallPng(c.colourType, c.ancillary, c.row);
        std::string error;
        const std::optional<KPixels> decoded =
            KPngDecoder::Decode(std::vector<std::uint8_t>(png.begin(), png.end()), error);
        ASSERT_TRUE(decoded.has_value()) << error;
        EXPECT_EQ(decoded->width, static_cast<int>(c.rgba.size() / 4));
        EXPECT_EQ(decoded->height, 1);
        EXPECT_EQ(decoded->rgba, c.rgba);
    }
}

} // namespace
