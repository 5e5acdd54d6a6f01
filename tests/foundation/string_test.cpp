/*
 * Tests the text conversion helpers: integer, float and hex parsing with clamping at the limits,
 * decimal and hex formatting with padding, ASCII-only lowercasing, splitting at a separator and
 * extracting bracketed text. The float test runs under a comma-decimal locale that the fixture
 * builds with localedef into a scratch folder, selects through LOCPATH and restores in TearDown.
 */
#include "XString.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(StringToInt, ReadsLikeAtoiAndClampsOverflow)
{
    // Like atoi, leading whitespace and one sign are skipped, and reading stops at the first
    // non-digit. "- 5" gives 0 because the sign must touch a digit. Overflow clamps to INT_MAX or
    // INT_MIN.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {" 42abc", 42},
        {"abc", 0},
        {"", 0},
        {"-17", -17},
        {"+8", 8},
        {"\t\n 5 ", 5},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
    }
}

// A German locale built for this test into a folder of its own (LOCPATH), made the numeric
// locale for the test's scope: its decimal separator is a comma.
class DecimalCommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        // The name is copied because the string setlocale returns may be overwritten by its next
        // call.
        saved_ = previous ? previous : "C";
        const char* oldPath = std::getenv("LOCPATH");
        hadLocPath_ = oldPath != nullptr;
        oldLocPath_ = hadLocPath_ ? oldPath : "";
        const std::filesystem::path folder = testfiles::Scratch() / "locales";
        std::filesystem::create_directories(folder);
        // The output path is quoted for the shell, and the tool's output is discarded.
        const std::string build = "localedef -i de_DE -f UTF-8 '" +
                                  (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(build.c_str()), 0) << build;
        // LOCPATH makes setlocale look in the scratch folder for the locale just built.
        setenv("LOCPATH", folder.c_str(), 1);
        ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override
    {
        // Restoring both the locale and LOCPATH keeps later tests reading numbers under the old
        // settings.
        std::setlocale(LC_NUMERIC, saved_.c_str());
        if (hadLocPath_) {
            setenv("LOCPATH", oldLocPath_.c_str(), 1);
        } else {
            unsetenv("LOCPATH");
        }
    }

private:
    std::string saved_;
    bool hadLocPath_ = false;
    std::string oldLocPath_;
};

TEST_F(DecimalCommaLocale, StringToFloatReadsDecimalPointsOnly)
{
    // A locale with a decimal comma must not change how data files read.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},         {"  -0.25x", -0.25}, {".5", 0.5},   {"3e2", 300.0},
        {"2E-1", 0.2},        {"7e", 7.0},         {"abc", 0.0},  {"", 0.0},
        {"inf", 0.0},         {"nan", 0.0},        {"0x10", 0.0}, {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX}, {"+2", 2.0},         {"1,5", 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToFloat(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(HexStringToInt, ReadsHexAndSaturatesBeyondThirtyTwoBits)
{
    const struct {
        const char* text;
        unsigned value;
    } cases[] = {
        {"ff00ff", 16711935u},
        {"0x1F", 31u},
        {"  FFffFFff", 0xffffffffu},
        {"xyz", 0u},
        {"", 0u},
        {"0x", 0u},
        {"12g4", 0x12u},
        {"100000000", 0xffffffffu},
        {"123456789", 0xffffffffu},
        {"-100000000", 0xffffffffu},
        {"-1", 0xffffffffu},
        {"-0x10", 0xfffffff0u},
        {"+a", 10u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexStringToInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(IntToText, FormatsDecimalHexAndPadded)
{
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-305), "-305");
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToHexString(255), "ff");
    // A negative value prints as its 32-bit unsigned pattern.
    EXPECT_EQ(IntToHexString(-1), "ffffffff");
    EXPECT_EQ(IntToHexString(0), "0");
    EXPECT_EQ(IntToPaddedString(7, 2), "07");
    EXPECT_EQ(IntToPaddedString(123, 2), "123");
    // The sign counts towards the width, so -5 at width 3 gives "-05".
    EXPECT_EQ(IntToPaddedString(-5, 3), "-05");
    // The width is capped, here at 15 characters: fourteen zeros and the 1.
    EXPECT_EQ(IntToPaddedString(1, 40), std::string(14, '0') + "1");
    EXPECT_EQ(IntToPaddedString(1, -3), "1");
    // The padded hex form uses capitals, unlike IntToHexString.
    EXPECT_EQ(IntToPaddedHexString(255, 4), "00FF");
    EXPECT_EQ(IntToPaddedHexString(-1, 2), "FFFFFFFF");
}

TEST(ToLower, ChangesOnlyAsciiCapitals)
{
    std::string text = "Quell-BAY \xC4\xE9 Z";
    // ToLower works in place and returns its argument.
    EXPECT_EQ(&ToLower(text), &text);
    // The two high bytes are left unchanged.
    EXPECT_EQ(text, "quell-bay \xC4\xE9 z");
}

TEST(GetToken, SplitsAtTheSeparator)
{
    const struct {
        const char* text;
        const char* separator;
        int n;
        const char* token;
    } cases[] = {
        {"1,2,3", ",", 0, "1"},  {"1,2,3", ",", 1, "2"}, {"1,2,3", ",", 2, "3"},
        {"1,2,3", ",", 3, ""},   {"1,,3", ",", 1, ""},   {"1,,3", ",", 2, "3"},
        {"", ",", 0, ""},        {"", ",", 2, ""},       {"a,", ",", 1, ""},
        {"1,2", ",", -1, ""},    {"abc", "", 0, "abc"},  {"abc", "", 1, ""},
        {"a::b", "::", 1, ":b"}, // a longer separator resumes one character in
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetToken(c.text, c.separator, c.n), c.token)
            << c.text << " [" << c.separator << "] " << c.n;
    }
}

TEST(GetBetween, FindsTheTextBetweenOpeningAndClosing)
{
    std::string out = "untouched";
    // The closing text is searched after the opening one. The return value is where the enclosed
    // text starts: 2 in both cases.
    EXPECT_EQ(GetBetween(out, "a[bc]d]", "[", "]"), 2);
    EXPECT_EQ(out, "bc");
    EXPECT_EQ(GetBetween(out, "<<x>>", "<<", ">>"), 2);
    EXPECT_EQ(out, "x");
    // A failed search returns -1 and empties the output, except for an empty opening, which leaves
    // the output untouched.
    EXPECT_EQ(GetBetween(out, "]a[", "[", "]"), -1);
    EXPECT_EQ(out, "");
    out = "kept";
    EXPECT_EQ(GetBetween(out, "a[b]", "", "]"), -1);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(GetBetween(out, "ab]", "[", "]"), -1);
    EXPECT_EQ(out, "");
}

} // namespace
