/*
 * Tests for IniFile, which edits section files with CRLF line ends byte for byte. Each test writes
 * a document into the user folder, then checks lookups, edits through SetString and SetInt, the
 * bytes held in memory and the bytes saved to disc. Failed lookups and saves show message boxes,
 * which the fixture records as "caption: text" strings. Further tests cover a missing file,
 * LF-only input, names and values that could break the layout, an oversized file and malformed
 * lines.
 */
#include "IniFile.h"

#include "Folders.h"
#include "Hooks.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The shared starting document: two sections, with every line ending in CRLF.
const std::string FourLines = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n";

// Writes a document into the user folder and captures every message box shown meanwhile.
class IniFileTest : public testing::Test {
protected:
    IniFileTest()
        : hooks_([this] {
              platform::Hooks fake;
              fake.messageBox = [this](const platform::MessageBoxRequest& request) {
                  boxes_.push_back(request.caption + ": " + request.text);
                  return platform::MessageResultOk;
              };
              return fake;
          }())
    {
    }

    // The file is written under the user folder and opened by its bare name, so IniFile looks the
    // name up there.
    IniFile Load(const std::string& bytes, const std::string& name = "pref.cvf")
    {
        testfiles::Write(platform::UserFilePath(name), bytes);
        return IniFile(name);
    }

    static std::string FileBytes(const std::string& name)
    {
        return testfiles::Read(platform::UserFilePath(name));
    }

    std::vector<std::string> boxes_;
    platform::ScopedHooks hooks_;
};

} // namespace

TEST_F(IniFileTest, LookupsAndEditsOnTheFourLineDocument)
{
    // The steps run in order on a single IniFile, so each edit's bytes carry over into the steps
    // that follow.
    struct Step {
        const char* what;
        // One edit (key empty = none) then one lookup.
        const char* setSection;
        const char* setKey;
        const char* setValue;
        const char* getSection;
        const char* getKey;
        const char* expectedValue;
        const char* expectedBytes; // null = unchanged from the step before
        const char* expectedBox;   // null = no message
    };
    // A lookup of y in section A finds B's y = 2, because the search runs on past the next header.
    // A new key goes straight after its header. A new section is added at the end after an empty
    // line. Setting k under A changes the k that exists only in NEW, found by the same run-on
    // search.
    const Step steps[] = {
        {"key found in the section", "", "", "", "A", "x", "1", nullptr, nullptr},
        {"search runs on into the next section", "", "", "", "A", "y", "2", nullptr, nullptr},
        {"missing section", "", "", "", "C", "x", "", nullptr,
         "Message: Can't find [C] in file 'pref.cvf'!"},
        {"missing key", "", "", "", "B", "x", "", nullptr,
         "Message: Can't find [B]-'x' in file 'pref.cvf'!"},
        {"names are case-sensitive", "", "", "", "a", "x", "", nullptr,
         "Message: Can't find [a] in file 'pref.cvf'!"},
        {"new key becomes the section's first entry", "A", "z", "5", "B", "y", "2",
         "[A]\r\nz=5\r\nx=1\r\n[B]\r\ny=2\r\n", nullptr},
        {"a changed value keeps every following byte", "A", "x", "100", "A", "x", "100",
         "[A]\r\nz=5\r\nx=100\r\n[B]\r\ny=2\r\n", nullptr},
        {"new section goes at the end", "NEW", "k", "v", "NEW", "k", "v",
         "[A]\r\nz=5\r\nx=100\r\n[B]\r\ny=2\r\n\r\n[NEW]\r\nk=v\r\n", nullptr},
        {"setting a key found in a later section changes that entry", "A", "k", "w", "NEW", "k",
         "w", "[A]\r\nz=5\r\nx=100\r\n[B]\r\ny=2\r\n\r\n[NEW]\r\nk=w\r\n", nullptr},
    };
    IniFile ini = Load(FourLines);
    std::string bytes = FourLines;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        boxes_.clear();
        // An empty key marks a row that only does a lookup.
        if (*step.setKey != '\0') {
            EXPECT_TRUE(ini.SetString(step.setSection, step.setKey, step.setValue));
        }
        if (step.expectedBytes != nullptr)
            bytes = step.expectedBytes;
        EXPECT_EQ(ini.Bytes(), bytes);
        EXPECT_EQ(ini.GetString(step.getSection, step.getKey), step.expectedValue);
        if (step.expectedBox == nullptr) {
            EXPECT_TRUE(boxes_.empty());
        } else {
            EXPECT_EQ(boxes_, std::vector<std::string>{step.expectedBox});
        }
    }
}

TEST_F(IniFileTest, GetIntReadsTheLeadingNumberOrReportsMissing)
{
    IniFile ini = Load("[S]\r\nn=12abc\r\nneg=-7\r\nbig=99999999999\r\nc=1 ;note\r\n");
    // Only the leading digits of "12abc" are read.
    EXPECT_EQ(ini.GetInt("S", "n"), 12);
    EXPECT_EQ(ini.GetInt("S", "neg"), -7);
    EXPECT_EQ(ini.GetInt("S", "big"), 2147483647); // clamped, never undefined
    EXPECT_EQ(ini.GetString("S", "c"), "1 ");      // the comment ends the value, the blank stays
    EXPECT_TRUE(boxes_.empty());
    // Missing entries return MissingInt. The message wording differs from GetString's.
    EXPECT_EQ(ini.GetInt("S", "none"), IniFile::MissingInt);
    EXPECT_EQ(ini.GetInt("T", "n"), IniFile::MissingInt);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"Message: Can't find [S] 'none' in file <pref.cvf>",
                                                "Message: Can't find [T] in file <pref.cvf>"}));
}

TEST_F(IniFileTest, SaveWritesTheBytesExactly)
{
    IniFile ini = Load(FourLines);
    // SetInt writes -3 as text in place. Save with no name writes back to the file that was
    // loaded.
    ASSERT_TRUE(ini.SetInt("B", "y", -3));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(FileBytes("pref.cvf"), "[A]\r\nx=1\r\n[B]\r\ny=-3\r\n");
    ASSERT_TRUE(ini.Save("copy.cvf"));
    EXPECT_EQ(FileBytes("copy.cvf"), ini.Bytes());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(IniFileTest, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    IniFile ini = Load(FourLines);
    ASSERT_TRUE(ini.SetString("A", "x", "2"));
    // The message ends with a space. The file on disc still holds the old bytes.
    EXPECT_FALSE(ini.Save("no-such-folder/pref.cvf"));
    EXPECT_EQ(boxes_, std::vector<std::string>{"Message: Can't save no-such-folder/pref.cvf "});
    EXPECT_EQ(FileBytes("pref.cvf"), FourLines);
    EXPECT_EQ(ini.GetString("A", "x"), "2"); // the document in memory is unchanged
}

TEST_F(IniFileTest, MissingFileIsAnEmptyDocument)
{
    IniFile ini("pref.cvf");
    EXPECT_TRUE(ini.Bytes().empty());
    EXPECT_EQ(ini.GetString("SHEET1", "name"), "");
    // By the first lookup, exactly one message has been shown.
    ASSERT_EQ(boxes_.size(), 1u);
    ASSERT_TRUE(ini.SetString("SHEET1", "name", "Ann"));
    // A section added to an empty document starts with CRLF, the same layout as a section added at
    // the end.
    EXPECT_EQ(ini.Bytes(), "\r\n[SHEET1]\r\nname=Ann\r\n");
    EXPECT_EQ(ini.GetString("SHEET1", "name"), "Ann");
}

TEST_F(IniFileTest, LfOnlyFilesReadAsTheirCrLfTwinAndSaveAsCrLf)
{
    IniFile crlf = Load(FourLines, "crlf.cvf");
    IniFile lf = Load("[A]\nx=1\n[B]\ny=2\n", "lf.cvf");
    // Without the conversion the value of x would run on over the LF into "1\n[B".
    for (const auto& [section, key] : {std::pair{"A", "x"}, {"A", "y"}, {"B", "y"}})
        EXPECT_EQ(lf.GetString(section, key), crlf.GetString(section, key)) << section << key;
    // Loading converts the LF-only file to CRLF in memory, and saving writes the converted bytes.
    EXPECT_EQ(lf.Bytes(), FourLines);
    ASSERT_TRUE(lf.Save());
    EXPECT_EQ(FileBytes("lf.cvf"), FourLines);
}

TEST_F(IniFileTest, ValuesAndNamesCannotBreakTheDocument)
{
    IniFile ini = Load(FourLines);
    // A typed name with a line break must not smuggle in a section of its own.
    ASSERT_TRUE(ini.SetString("A", "name", "Bob\r\n[B]\r\ny=9"));
    // The value is cut at its first line break, and B keeps its own y.
    EXPECT_EQ(ini.GetString("A", "name"), "Bob");
    EXPECT_EQ(ini.GetString("B", "y"), "2");
    // Names that could never be found again are refused and change nothing.
    const std::string before = ini.Bytes();
    // The refused names are empty or contain '[', ';' or a line break. A key with '=', a section
    // with ']' and a 256-character key are refused too.
    for (const char* bad : {"", "[x", "a;b", "a\r\nb"}) {
        EXPECT_FALSE(ini.SetString("A", bad, "1")) << bad;
        EXPECT_FALSE(ini.SetString(bad, "k", "1")) << bad;
    }
    EXPECT_FALSE(ini.SetString("A", "a=b", "1"));
    EXPECT_FALSE(ini.SetString("a]b", "k", "1"));
    EXPECT_FALSE(ini.SetString("A", std::string(256, 'k'), "1"));
    EXPECT_EQ(ini.Bytes(), before);
}

TEST_F(IniFileTest, AFileThatCouldNotBeReadIsNeverSavedOver)
{
    // A valid start followed by MaxFileBytes of filler makes the file larger than the limit.
    // Reading it from disc or taking it in memory both give an empty document.
    const std::string big = "[A]\r\nname=Ann\r\n" + std::string(IniFile::MaxFileBytes, ';');
    for (const bool fromDisc : {true, false}) {
        SCOPED_TRACE(fromDisc ? "read from disc" : "handed over in memory");
        boxes_.clear();
        testfiles::Write(platform::UserFilePath("pref.cvf"), big);
        IniFile ini;
        if (fromDisc)
            ini.Open("pref.cvf");
        else
            ini.OpenBytes("pref.cvf", big);
        EXPECT_TRUE(ini.Bytes().empty());
        ASSERT_TRUE(ini.SetString("SHEET1", "name", "Bob"));
        for (const std::string& samePlace : {std::string(), std::string("pref.cvf"),
                                             platform::UserFilePath("pref.cvf").string()}) {
            // Every spelling of the source file is refused: the default, the bare name and the
            // full path.
            EXPECT_FALSE(ini.Save(samePlace)) << samePlace;
        }
        EXPECT_EQ(FileBytes("pref.cvf"), big); // left alone on disc
        // There is one box per refused save, so neither the oversized load nor the edit showed
        // one.
        ASSERT_EQ(boxes_.size(), 3u);
        EXPECT_EQ(boxes_[0], "Message: Can't save pref.cvf ");
        // Somewhere else is a new file and loses nothing.
        ASSERT_TRUE(ini.Save("copy.cvf"));
        EXPECT_EQ(FileBytes("copy.cvf"), ini.Bytes());
    }
}

TEST_F(IniFileTest, MalformedLinesNeverLendTheirNeighboursBytes)
{
    // "k" without "=" is no entry: the real one further on is found, not the next line's bytes.
    IniFile ini = Load("[S]\r\nk\r\nj;k=no\r\nk=yes\r\n[T]");
    // The ';' in "j;k=no" starts a comment, so that line holds no k entry.
    EXPECT_EQ(ini.GetString("S", "k"), "yes");
    // A header on the last line without a line end still gets its entry on a line of its own.
    ASSERT_TRUE(ini.SetString("T", "n", "1"));
    // A CRLF is added after the header that had no line end, and then the entry follows.
    EXPECT_EQ(ini.Bytes(), "[S]\r\nk\r\nj;k=no\r\nk=yes\r\n[T]\r\nn=1\r\n");
    EXPECT_EQ(ini.GetInt("T", "n"), 1);
    EXPECT_TRUE(boxes_.empty());
}
