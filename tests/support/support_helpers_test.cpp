// The shared helpers that drive other programs: a spawned program's exit status, environment
// and standard error; the bounded wait; the arithmetic of a window picture.
#include "program_process.h"
#include "test_files.h"
#include "window_picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csignal>
#include <stdexcept>
#include <string>

namespace {

using testsupport::ProgramProcess;

// Runs the script through sh -c, with its standard error written to errorFile and the given
// entries added to its environment.
ProgramProcess Shell(const std::string& script, const std::filesystem::path& errorFile,
                     std::vector<std::string> environment = {})
{
    return ProgramProcess({"sh", "-c", script}, errorFile, std::move(environment));
}

TEST(ProgramProcessTest, ExitStatusIsTheCodeOrOneHundredTwentyEightAndTheSignal)
{
    struct Case {
        const char* script;
        int status;
    };
    // kill -TERM $$ makes the shell signal itself, so the expected status is 128 + 15 = 143.
    for (const Case c : {Case{"exit 0", 0}, Case{"exit 3", 3}, Case{"kill -TERM $$", 128 + 15}}) {
        ProgramProcess program = Shell(c.script, "/dev/null");
        ASSERT_TRUE(program.Started()) << c.script;
        ASSERT_TRUE(program.Exited(std::chrono::seconds(30))) << c.script;
        EXPECT_EQ(program.ExitStatus(), c.status) << c.script;
        // Once the exit has been seen, asking again with no wait still reports it.
        EXPECT_TRUE(program.Exited(std::chrono::milliseconds(0))) << "stays ended";
    }
}

TEST(ProgramProcessTest, GivenEnvironmentWinsAndStandardErrorGoesToTheFile)
{
    // The test process sets the variable to "outer" so that the child's "inner" has to override
    // it.
    const testfiles::ScopedEnv own("SUPPORT_TEST_WORD", "outer");
    const std::filesystem::path said = testfiles::Scratch() / "said.txt";
    // The file is filled first: reading back exactly "inner" shows it was replaced, and that "out"
    // on standard output never reached it.
    ASSERT_TRUE(testfiles::Write(said, "left over from before"));
    ProgramProcess program = Shell("printf '%s' \"$SUPPORT_TEST_WORD\" >&2; printf out", said,
                                   {"SUPPORT_TEST_WORD=inner"});
    ASSERT_TRUE(program.Exited(std::chrono::seconds(30)));
    EXPECT_EQ(program.ExitStatus(), 0);
    EXPECT_EQ(testfiles::Read(said), "inner");
}

TEST(ProgramProcessTest, ARunningProgramIsSignalledAndAMissingOneNeverStarts)
{
    ProgramProcess sleeper = Shell("sleep 60", "/dev/null");
    ASSERT_TRUE(sleeper.Started());
    // While sleep 60 runs, a zero wait reports no exit and the status stays -1.
    EXPECT_FALSE(sleeper.Exited(std::chrono::milliseconds(0)));
    EXPECT_EQ(sleeper.ExitStatus(), -1);
    sleeper.Signal(SIGKILL);
    ASSERT_TRUE(sleeper.Exited(std::chrono::seconds(30)));
    // SIGKILL is 9, so the status is 128 + 9 = 137.
    EXPECT_EQ(sleeper.ExitStatus(), 128 + SIGKILL);

    // A program that cannot be executed never counts as started, and it never reports an exit
    // either.
    ProgramProcess missing({"/nonexistent/program"}, "/dev/null");
    EXPECT_FALSE(missing.Started());
    EXPECT_FALSE(missing.Exited(std::chrono::milliseconds(0)));
}

TEST(WaitUntilTest, AsksUntilTheConditionHoldsOrTheLimitHasPassed)
{
    int asked = 0;
    // The condition first holds on the third call, polled every millisecond well within the limit.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ++asked == 3; }, std::chrono::seconds(30),
                                       std::chrono::milliseconds(1)));
    EXPECT_EQ(asked, 3);
    asked = 0;
    // A limit of zero still asks the condition once before giving up.
    EXPECT_FALSE(
        testsupport::WaitUntil([&] { return ++asked > 1000; }, std::chrono::milliseconds(0)));
    EXPECT_EQ(asked, 1);
}

TEST(OutputTest, IsTheCommandsStandardOutput)
{
    // Only standard output is captured; "gone" on standard error is dropped.
    EXPECT_EQ(testsupport::Output("printf 'one\\ntwo\\n'; printf gone >&2"), "one\ntwo\n");
}

TEST(WindowPictureTest, PixelsMeansAndCountsOfRectangles)
{
    // 3 x 2: the top row red, green, blue; the bottom row grey 0, 100, 200.
    const testsupport::WindowPicture picture{
        3, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}, {100, 100, 100}, {200, 200, 200}}};
    // Pixel (2, 0) is index 0 * 3 + 2 = 2, the blue one; pixel (1, 1) is index 4, grey 100.
    EXPECT_EQ(picture.At(2, 0), (testsupport::Rgb{0, 0, 255}));
    EXPECT_EQ(picture.At(1, 1), (testsupport::Rgb{100, 100, 100}));
    // Each coordinate lies one step past an edge.
    for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
        EXPECT_THROW(picture.At(x, y), std::out_of_range) << x << "," << y;
    }
    EXPECT_EQ(picture.Mean(0, 0, 3, 1), (std::array<double, 3>{85.0, 85.0, 85.0}));
    // The bottom right pair averages (100 + 200) / 2 = 150.
    EXPECT_EQ(picture.Mean(1, 1, 3, 2), (std::array<double, 3>{150.0, 150.0, 150.0}));
    EXPECT_EQ(picture.Mean(1, 1, 1, 2), (std::array<double, 3>{0.0, 0.0, 0.0})) << "empty";
    const auto bright = [](const testsupport::Rgb& c) { return c[0] + c[1] + c[2] >= 255; };
    // Only grey 0 has a channel sum below 255, so five of the six pixels count.
    EXPECT_EQ(picture.Count(0, 0, 3, 2, bright), 5);
    // The bottom-left pair is grey 0 (sum 0) and grey 100 (sum 300), so one counts.
    EXPECT_EQ(picture.Count(0, 1, 2, 2, bright), 1);
    EXPECT_TRUE(testsupport::WindowPicture{}.Empty());
    EXPECT_FALSE(picture.Empty());
}

TEST(WindowPictureTest, SavedAsAPngFileOfTheSamePixels)
{
    const testsupport::WindowPicture picture{
        3, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}, {100, 100, 100}, {200, 200, 200}}};
    const std::filesystem::path file = testfiles::Scratch() / "window.png";
    ASSERT_TRUE(picture.SavePng(file.string()));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, file.c_str()), 0) << image.message;
    // The format is set after reading the header, so finish_read converts to 8-bit RGB;
    // PNG_IMAGE_SIZE is then 3 * 2 * 3 = 18 bytes.
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr), 0) << image.message;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Three bytes per pixel, row by row: pixel (1, 1) starts at byte (1 * 3 + 1) * 3 = 12.
            const std::size_t at = static_cast<std::size_t>(y * 3 + x) * 3;
            EXPECT_EQ((testsupport::Rgb{bytes[at], bytes[at + 1], bytes[at + 2]}), picture.At(x, y))
                << x << "," << y;
        }
    }

    EXPECT_FALSE(testsupport::WindowPicture{}.SavePng(file.string())) << "nothing to save";
    // The folder does not exist, so the part file cannot be opened.
    EXPECT_FALSE(picture.SavePng((testfiles::Scratch() / "missing" / "window.png").string()));
}

} // namespace
