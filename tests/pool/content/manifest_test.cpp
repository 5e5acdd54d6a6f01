// Every file the game opens by name is in the data root with that exact case: the models, the
// pictures (with their alpha companions at the same size), the sounds (readable as 22,050 Hz
// 16-bit PCM) and the data files (the default preference block, the contest id and a settings
// document that holds every key the screens read).
#include "content_files.h"

#include "Hooks.h"
#include "IniFile.h"
#include "WaveReader.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

// Names exactly as the program writes them.
const char* const kSounds[] = {"wav\\clickbb.wav", "wav\\poolpot.wav", "wav\\clicke.wav",
                               "wav\\hit.wav", "wav\\info.wav"};

// Pictures loaded alone.
const char* const kPictures[] = {
    "texture\\menu.bmp",        "texture\\menu2.bmp",       "texture\\listbar1.bmp",
    "texture\\listbar2.bmp",    "texture\\roomicon.bmp",    "texture\\tselred.jpg",
    "texture\\tselgreen.jpg",   "texture\\tselblue.jpg",    "texture\\scsel1.jpg",
    "texture\\scsel2.jpg",      "texture\\selbs1.jpg",      "texture\\selbs2.jpg",
    "texture\\selpole1.jpg",    "texture\\selpole2.jpg",    "texture\\title.jpg",
    "texture\\intro.jpg",       "texture\\lobby.jpg",       "texture\\newgamebt1.bmp",
    "texture\\newgamebt2.bmp",  "texture\\continuebt1.bmp", "texture\\continuebt2.bmp",
    "texture\\loginbt1.bmp",    "texture\\loginbt2.bmp",    "texture\\registerbt1.bmp",
    "texture\\registerbt2.bmp", "texture\\leavebt1.bmp",    "texture\\leavebt2.bmp",
    "texture\\moveonbt1.bmp",   "texture\\moveonbt2.bmp",   "texture\\movebackbt1.bmp",
    "texture\\movebackbt2.bmp", "texture\\cueflag.bmp"};

// Pictures loaded with their "_a" companion.
const char* const kWithAlpha[] = {
    "selflag",  "shine",   "flare",     "shadow",  "cueball", "titledown", "namebar", "tv9rule",
    "tv15rule", "conrule", "3rule",     "strrule", "8rule",   "15rule",    "9rule",   "rotrule",
    "10rule",   "blarule", "quickplay", "netplay", "pref",    "highscore", "help"};

TEST(DataRoot, EveryNameTheGameOpensIsThereWithItsExactCase)
{
    // Gathers every name in the game's backslash form: models, sounds, lone pictures, alpha pairs,
    // the shared button alpha, balls 0 to 15, second-set balls 9 to 15 and the data files.
    std::vector<std::string> names;
    for (const char* stem : content::kModelStems)
        names.push_back(content::ModelName(stem));
    names.insert(names.end(), std::begin(kSounds), std::end(kSounds));
    names.insert(names.end(), std::begin(kPictures), std::end(kPictures));
    for (const char* stem : kWithAlpha) {
        names.push_back(std::string("texture\\") + stem + ".bmp");
        names.push_back(std::string("texture\\") + stem + "_a.bmp");
    }
    names.push_back("texture\\bt1_a.bmp");
    for (int i = 0; i <= 15; ++i)
        names.push_back("texture\\ball" + std::to_string(i) + ".bmp");
    for (int i = 9; i <= 15; ++i)
        names.push_back("texture\\ball" + std::to_string(i) + "a.bmp");
    for (const char* file : {"manual.htm", "contest.dat", "pref.cvf", "pref.dat", "tablerange.txt"})
        names.push_back(file);
    for (const std::string& name : names) {
        // The folder listing holds the exact name, not only one that differs in case.
        const std::filesystem::path path = content::InRoot(name);
        bool listed = false;
        // With an error code, a missing folder yields an empty iteration instead of an exception,
        // so the name counts as not listed.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec))
            listed = listed || entry.path().filename() == path.filename();
        EXPECT_TRUE(listed) << name;
    }
}

TEST(DataRoot, EveryTextureAModelNamesIsThere)
{
    for (const char* stem : content::kModelStems) {
        const std::string model = content::ModelName(stem);
        // Uses this suite's own reader, so a failure reports its header or malformed error.
        const content::XMesh mesh = content::ReadXMesh(testfiles::Read(content::InRoot(model)));
        ASSERT_TRUE(mesh.ok) << model << ": " << mesh.error;
        for (const content::XMaterial& m : mesh.materials) {
            if (!m.texture.empty()) {
                // Texture names carry backslashes and go through InRoot like any other game name.
                EXPECT_TRUE(std::filesystem::exists(content::InRoot(m.texture)))
                    << model << " names " << m.texture;
            }
        }
    }
}

TEST(Pictures, AlphaCompanionsMatchTheirPicturesInSize)
{
    // Each colour picture is paired with the alpha it is drawn with: its own _a file, the
    // selection flag's alpha for the cue flag, and one bt1_a for all fourteen button pictures,
    // seven buttons with two looks each.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* stem : kWithAlpha)
        pairs.emplace_back(std::string("texture\\") + stem + ".bmp",
                           std::string("texture\\") + stem + "_a.bmp");
    pairs.emplace_back("texture\\cueflag.bmp", "texture\\selflag_a.bmp");
    for (const char* button :
         {"newgame", "continue", "login", "register", "leave", "moveon", "moveback"})
        for (const char* look : {"1", "2"})
            pairs.emplace_back(std::string("texture\\") + button + "bt" + look + ".bmp",
                               "texture\\bt1_a.bmp");
    for (const auto& [colour, alpha] : pairs) {
        const content::Bmp c = content::ReadBmp(content::InRoot(colour));
        const content::Bmp a = content::ReadBmp(content::InRoot(alpha));
        // Both must decode as 24-bit bitmaps for the size comparison to mean anything.
        ASSERT_TRUE(c.ok && a.ok) << colour;
        EXPECT_EQ(c.width, a.width) << colour;
        EXPECT_EQ(c.height, a.height) << colour;
    }
    // The five menu titles are each expected at 150 by 32.
    for (const char* title : {"quickplay", "netplay", "pref", "highscore", "help"}) {
        const content::Bmp t =
            content::ReadBmp(content::InRoot(std::string("texture\\") + title + ".bmp"));
        EXPECT_EQ(t.width, 150) << title;
        EXPECT_EQ(t.height, 32) << title;
    }
}

TEST(Pictures, ShadowIsACentredSoftDisc)
{
    const content::Bmp a = content::ReadBmp(content::InRoot("texture\\shadow_a.bmp"));
    ASSERT_TRUE(a.ok);
    // Integer halves: a 65-pixel width puts the centre at column 32.
    const int cx = a.width / 2, cy = a.height / 2;
    EXPECT_GT(a.At(cx, cy)[2], 150); // dark and solid in the middle
    EXPECT_LT(a.At(0, 0)[2], 8);     // clear at the corners
    EXPECT_LT(a.At(a.width - 1, cy)[2], a.At(cx + a.width / 4, cy)[2]); // fading outwards
    // Points a quarter width either side of centre must agree within 4, so the disc is centred
    // left to right.
    EXPECT_NEAR(a.At(cx - a.width / 4, cy)[2], a.At(cx + a.width / 4, cy)[2], 4);
}

// Sum of absolute channel differences, from 0 for identical colours up to 765 for black against
// white.
int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(Pictures, BallsAreSquareWithTheNumberAtTheCentreAndStripesAcrossTheMiddle)
{
    for (int n = 0; n <= 15; ++n) {
        for (const bool second : {false, true}) {
            // Only balls 9 to 15 have a second picture.
            if (second && n < 9)
                continue;
            const std::string name =
                "texture\\ball" + std::to_string(n) + (second ? "a" : "") + ".bmp";
            const content::Bmp b = content::ReadBmp(content::InRoot(name));
            ASSERT_TRUE(b.ok) << name;
            EXPECT_EQ(b.width, b.height) << name;
            const int w = b.width;
            // The seam: the picture's two edges meet on the ball.
            EXPECT_LT(Distance(b.At(0, w / 3), b.At(w - 1, w / 3)), 40) << name;
            // Ball 0 skips the number and stripe checks.
            if (n == 0)
                continue;
            // The number's disc is light at the picture's centre, ringed by the ball's colour.
            const auto disc = b.At(w / 2 - w / 8, w / 2);
            EXPECT_GT(disc[0] + disc[1] + disc[2], 600) << name;
            const auto body = b.At(w / 10, w / 2);
            EXPECT_LT(body[0] + body[1] + body[2], 600) << name;
            if (n >= 9) {
                // For width 64 this samples (6, 3), near the top edge.
                const auto pole = b.At(w / 10, w / 20);
                EXPECT_GT(pole[0] + pole[1] + pole[2], 600) << name << " pole should be white";
            }
        }
    }
    // The two pictures of each ball from 9 to 15 are sampled at the same point and must differ by
    // more than 90 in total.
    for (int n = 9; n <= 15; ++n) {
        const content::Bmp first =
            content::ReadBmp(content::InRoot("texture\\ball" + std::to_string(n) + ".bmp"));
        const content::Bmp second =
            content::ReadBmp(content::InRoot("texture\\ball" + std::to_string(n) + "a.bmp"));
        ASSERT_TRUE(first.ok && second.ok);
        const int w = first.width;
        EXPECT_GT(Distance(first.At(w / 10, w / 2 - w / 8), second.At(w / 10, w / 2 - w / 8)), 90)
            << "ball " << n << ": the second set must look different";
    }
}

TEST(Pictures, PhotosAndPreviewsAreJpeg)
{
    for (const char* name : kPictures) {
        const std::string file = name;
        // Only .jpg names are checked, by their first two bytes, the JPEG start-of-image marker.
        if (file.ends_with(".jpg")) {
            const std::string bytes = testfiles::Read(content::InRoot(file));
            ASSERT_GT(bytes.size(), 4u) << file;
            EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF) << file;
            EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8) << file;
        }
    }
}

TEST(Sounds, EveryWaveIs22050HzMono16BitPcm)
{
    for (const char* name : kSounds) {
        const std::string bytes = testfiles::Read(content::InRoot(name));
        // ParseWave takes the bytes as unsigned values.
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        const platform::WaveParse wave = platform::ParseWave(data);
        ASSERT_TRUE(wave.ok) << name << ": " << wave.error;
        EXPECT_EQ(wave.format.formatTag, platform::WaveFormatPcm) << name;
        EXPECT_EQ(wave.format.samplesPerSecond, 22050u) << name;
        EXPECT_EQ(wave.format.bitsPerSample, 16u) << name;
        EXPECT_EQ(wave.format.channels, 1u) << name;
        // Mono 16-bit sound uses two bytes per sample, so 44,100 data bytes at 22,050 Hz is one
        // second.
        const double seconds = static_cast<double>(wave.dataSize) / 2 / 22050;
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 2.0) << name;
        // Not silent: the loudest sample comes near the normalised peak.
        int peak = 0;
        // Samples are little-endian signed 16-bit; the i + 1 bound stops before an odd trailing
        // byte.
        for (std::size_t i = wave.dataOffset; i + 1 < wave.dataOffset + wave.dataSize; i += 2) {
            const auto s = static_cast<std::int16_t>(data[i] | data[i + 1] << 8);
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // 16000 is roughly half of the 32767 full scale.
        EXPECT_GT(peak, 16000) << name;
    }
}

// Little-endian signed 32-bit value at a byte offset; the caller must keep at + 4 within the
// string.
std::int32_t Word(const std::string& bytes, std::size_t at)
{
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24);
}

TEST(DataFiles, DefaultPreferenceBlockDrawsRoomOneWithSoundAndBallSetOne)
{
    const std::string pref = testfiles::Read(content::InRoot("pref.dat"));
    // The words and flags below fill the first 48 bytes, and the other 100 must be zero, 148 in
    // all.
    ASSERT_EQ(pref.size(), 148u);
    const struct {
        std::size_t offset;
        std::int32_t value;
        const char* field;
    } words[] = {{0, 5, "game type: eight-ball"},
                 {4, 1, "room"},
                 {8, 1, "ball set"},
                 {12, 1, "cue"},
                 {16, 0, "table colour: red"},
                 {20, 1, "level"},
                 {24, 0, "mode"},
                 {28, 0, "reserved"},
                 {40, 0, "ball speed"},
                 {44, 57, "display mode: window"}};
    for (const auto& w : words)
        EXPECT_EQ(Word(pref, w.offset), w.value) << w.field;
    // Single-byte flags at offsets 32, 35, 36 and 37; the bytes between them are not checked.
    EXPECT_EQ(pref[32], 1) << "sound";
    EXPECT_EQ(pref[35], 1) << "light maps";
    EXPECT_EQ(pref[36], 1) << "background";
    EXPECT_EQ(pref[37], 1) << "high tessellation";
    EXPECT_EQ(pref.substr(48), std::string(100, '\0'));

    const std::string contest = testfiles::Read(content::InRoot("contest.dat"));
    ASSERT_EQ(contest.size(), 4u);
    // The contest file holds one positive 32-bit value.
    EXPECT_GT(Word(contest, 0), 0);
}

TEST(DataFiles, SettingsDocumentHoldsEveryKeyTheScreensRead)
{
    const std::string bytes = testfiles::Read(content::InRoot("pref.cvf"));
    // Every line feed must follow a carriage return; the i > 0 guard fails a line feed at the very
    // start.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r')
                << "line feed without carriage return at " << i;
        }
    }
    IniFile document;
    document.OpenBytes("pref.cvf", bytes);
    std::vector<std::string> boxes;
    platform::Hooks fake;
    // Any message box raised while reading is recorded instead of shown; the scoped hooks stay in
    // place until the test ends.
    fake.messageBox = [&boxes](const platform::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return platform::MessageResultOk;
    };
    const platform::ScopedHooks scoped(fake);
    // Read as the quick-play and network-play screens read them.
    const struct {
        const char* section;
        const char* key;
        int low, high; // range of a number; low > high for a text
    } keys[] = {{"SHEET1", "PlayerOneName", 1, 0}, {"SHEET1", "PlayerTwoName", 1, 0},
                {"SHEET1", "Game_Type", 0, 10},    {"SHEET1", "Game_Mode", 0, 1},
                {"SHEET1", "Game_Level", 0, 4},    {"SHEET2", "PlayerOneName", 1, 0},
                {"SHEET2", "Game_Type", 0, 10},    {"SHEET2", "UserId", 1, 0},
                {"SHEET2", "Password", 1, 0}};
    for (const auto& k : keys) {
        // Numbers must fall in their range; texts are only read, so a failed read shows up as a
        // recorded box.
        if (k.low <= k.high) {
            const int value = document.GetInt(k.section, k.key);
            EXPECT_GE(value, k.low) << k.section << " " << k.key;
            EXPECT_LE(value, k.high) << k.section << " " << k.key;
        } else {
            document.GetString(k.section, k.key);
        }
        // Each key stands in its own section, not only in a later one.
        const int section = document.FindSection(k.section);
        const int key = document.FindKey(section, k.key);
        ASSERT_GE(key, 0) << k.section << " " << k.key;
        if (std::string(k.section) == "SHEET1") {
            EXPECT_LT(key, document.FindSection("SHEET2")) << k.key;
        }
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The first player's name must hold a value, not just exist as a key.
    EXPECT_FALSE(document.GetString("SHEET1", "PlayerOneName").empty());
}

} // namespace

// A pause between pulling back and pushing makes a weak stroke (and a refused break): the
// manual's Shoot row says to do both in one movement.
TEST(DataFiles, TheManualsShootRowSaysToPullAndPushInOneMovement)
{
    const std::string manual = testfiles::Read(content::InRoot("manual.htm"));
    // The row runs from its first cell to its closing tag; newlines become spaces so a sentence
    // wrapped across lines still matches.
    const std::size_t row = manual.find("<tr><td>Shoot</td>");
    ASSERT_NE(row, std::string::npos);
    const std::size_t rowEnd = manual.find("</tr>", row);
    ASSERT_NE(rowEnd, std::string::npos);
    std::string text = manual.substr(row, rowEnd - row);
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_NE(text.find("pull back, then push through in one movement"), std::string::npos) << text;
}
