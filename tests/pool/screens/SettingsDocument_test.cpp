/*
 * Tests SettingsDocument, which reads the keys of two sheets from pref.cvf and saves them back.
 * Reads use the player's copy in the user folder when there is one, and otherwise the bundled copy
 * under the data root named by the environment. Saves go to the user folder with owner-only
 * permissions and leave the bundled file's bytes unchanged. Each failed lookup shows a message
 * box, a failed save keeps the edits in memory for the next save, and values that would read back
 * wrong are cut or dropped when stored.
 */
#include "SettingsDocument.h"

#include "Folders.h"
#include "Hooks.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text uses CRLF line ends and an empty line between the sheets. Tests compare the bundled
// bytes after saving to prove this file was never rewritten.
const std::string Bundled = "[SHEET1]\r\n"
                            "PlayerOneName=Aino\r\n"
                            "PlayerTwoName=Veli\r\n"
                            "Game_Type=7\r\n"
                            "Game_Mode=1\r\n"
                            "Game_Level=3\r\n"
                            "\r\n"
                            "[SHEET2]\r\n"
                            "PlayerOneName=Netti\r\n"
                            "Game_Type=5\r\n"
                            "UserId=aino77\r\n"
                            "Password=s3cret\r\n";

// A scratch data root holding the bundled document, and every message box captured.
class SettingsDocumentTest : public testing::Test {
protected:
    // dataRoot_ is declared before env_, so it is initialised first and env_ can take its c_str.
    // The environment then points the document at this scratch folder.
    SettingsDocumentTest()
        : dataRoot_(testfiles::Scratch() / "data"), env_("CORVANTA_DATA_DIR", dataRoot_.c_str()),
          hooks_([this] {
              platform::Hooks fake;
              fake.messageBox = [this](const platform::MessageBoxRequest& request) {
                  boxes_.push_back(request.caption + ": " + request.text);
                  return platform::MessageResultOk;
              };
              return fake;
          }())
    {
        // The data root may not exist yet, and Bundle writes into it.
        fs::create_directories(dataRoot_);
    }

    void Bundle(const std::string& bytes) { testfiles::Write(dataRoot_ / "pref.cvf", bytes); }
    static fs::path UserCopy() { return platform::UserFilePath("pref.cvf"); }
    // Returns only the permission bits, or 0 when stat fails, so a missing file fails the 0600
    // checks instead of passing them.
    static unsigned ModeOf(const fs::path& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }

    fs::path dataRoot_;
    testfiles::ScopedEnv env_;
    std::vector<std::string> boxes_;
    platform::ScopedHooks hooks_;
};

using TextRead = std::function<std::string(SettingsDocument&)>;
using NumberRead = std::function<int(SettingsDocument&)>;

} // namespace

TEST_F(SettingsDocumentTest, EveryKeyOfBothSheetsReads)
{
    Bundle(Bundled);
    SettingsDocument settings;
    EXPECT_EQ(settings.QuickPlayPlayerOneName(), "Aino");
    EXPECT_EQ(settings.QuickPlayPlayerTwoName(), "Veli");
    EXPECT_EQ(settings.QuickPlayGameType(), 7);
    EXPECT_EQ(settings.QuickPlayGameMode(), 1);
    EXPECT_EQ(settings.QuickPlayGameLevel(), 3);
    EXPECT_EQ(settings.NetPlayPlayerOneName(), "Netti");
    EXPECT_EQ(settings.NetPlayGameType(), 5);
    EXPECT_EQ(settings.NetPlayUserId(), "aino77");
    EXPECT_EQ(settings.NetPlayPassword(), "s3cret");
    EXPECT_TRUE(boxes_.empty());

    // A player's own copy comes first.
    testfiles::Write(UserCopy(), "[SHEET1]\r\nPlayerOneName=Oma\r\n");
    SettingsDocument own;
    EXPECT_EQ(own.QuickPlayPlayerOneName(), "Oma");
}

TEST_F(SettingsDocumentTest, EveryFailedLookupShowsItsBox)
{
    struct Case {
        const char* document; // the bundled file, null = none
        TextRead text;        // one of the two is set
        NumberRead number;
        const char* box;
    };
    // Two message formats are expected. Text reads quote the key after a dash and end with "!",
    // while number reads put the key after a space and the file in angle brackets. A missing sheet
    // names only the sheet, and a missing key adds the key name.
    const Case cases[] = {
        {nullptr, &SettingsDocument::QuickPlayPlayerOneName, nullptr,
         "Message: Can't find [SHEET1] in file 'pref.cvf'!"},
        {nullptr, nullptr, &SettingsDocument::QuickPlayGameType,
         "Message: Can't find [SHEET1] in file <pref.cvf>"},
        {nullptr, &SettingsDocument::NetPlayPassword, nullptr,
         "Message: Can't find [SHEET2] in file 'pref.cvf'!"},
        {"[SHEET1]\r\nPlayerOneName=A\r\n", &SettingsDocument::QuickPlayPlayerTwoName, nullptr,
         "Message: Can't find [SHEET1]-'PlayerTwoName' in file 'pref.cvf'!"},
        {"[SHEET1]\r\nGame_Type=1\r\n", nullptr, &SettingsDocument::QuickPlayGameMode,
         "Message: Can't find [SHEET1] 'Game_Mode' in file <pref.cvf>"},
        {"[SHEET1]\r\n", nullptr, &SettingsDocument::QuickPlayGameLevel,
         "Message: Can't find [SHEET1] 'Game_Level' in file <pref.cvf>"},
        {"[SHEET2]\r\n", &SettingsDocument::NetPlayUserId, nullptr,
         "Message: Can't find [SHEET2]-'UserId' in file 'pref.cvf'!"},
        {"[SHEET2]\r\n", &SettingsDocument::NetPlayPlayerOneName, nullptr,
         "Message: Can't find [SHEET2]-'PlayerOneName' in file 'pref.cvf'!"},
        {"[SHEET2]\r\n", nullptr, &SettingsDocument::NetPlayGameType,
         "Message: Can't find [SHEET2] 'Game_Type' in file <pref.cvf>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Each case removes the bundled file, writes its own if it has one, and builds a fresh
        // document, so each lookup sees only that case's file.
        fs::remove(dataRoot_ / "pref.cvf");
        if (c.document != nullptr)
            Bundle(c.document);
        boxes_.clear();
        SettingsDocument settings;
        // A failed text read yields an empty string and a failed number read yields
        // IniFile::MissingInt. Either way exactly one box is shown.
        if (c.text)
            EXPECT_EQ(c.text(settings), "");
        else
            EXPECT_EQ(c.number(settings), IniFile::MissingInt);
        EXPECT_EQ(boxes_, std::vector<std::string>{c.box});
    }
}

TEST_F(SettingsDocumentTest, SavingWritesTheSheetsToTheUserFolderReadableOnlyByTheUser)
{
    Bundle(Bundled);
    testfiles::Write(UserCopy(), Bundled);
    ::chmod(UserCopy().c_str(), 0644);
    ::umask(022);
    SettingsDocument settings;
    ASSERT_TRUE(settings.SaveQuickPlay({"Ville", "Kaisa", 2, 0, 4}));
    EXPECT_EQ(ModeOf(UserCopy()), 0600u);
    ASSERT_TRUE(settings.SaveNetPlay({"Nimi", 5, "kayttaja", "salasana"}));
    EXPECT_EQ(ModeOf(UserCopy()), 0600u);
    // After both saves the bundled file must still hold exactly its original bytes.
    EXPECT_EQ(testfiles::Read(dataRoot_ / "pref.cvf"), Bundled);

    SettingsDocument again;
    EXPECT_EQ(again.QuickPlayPlayerOneName(), "Ville");
    EXPECT_EQ(again.QuickPlayPlayerTwoName(), "Kaisa");
    EXPECT_EQ(again.QuickPlayGameType(), 2);
    EXPECT_EQ(again.QuickPlayGameMode(), 0);
    EXPECT_EQ(again.QuickPlayGameLevel(), 4);
    EXPECT_EQ(again.NetPlayPlayerOneName(), "Nimi");
    EXPECT_EQ(again.NetPlayGameType(), 5);
    EXPECT_EQ(again.NetPlayUserId(), "kayttaja");
    EXPECT_EQ(again.NetPlayPassword(), "salasana");
    EXPECT_TRUE(boxes_.empty());

    // Without any file the document is created with both sheets.
    fs::remove(UserCopy());
    // With neither file present, saving only the network sheet is enough to create the user copy.
    // A brand-new document reading the password back shows it was written.
    fs::remove(dataRoot_ / "pref.cvf");
    SettingsDocument fresh;
    ASSERT_TRUE(fresh.SaveNetPlay({"N", 9, "id", "pw"}));
    EXPECT_EQ(ModeOf(UserCopy()), 0600u);
    EXPECT_EQ(SettingsDocument().NetPlayPassword(), "pw");
}

TEST_F(SettingsDocumentTest, AFailedSaveKeepsTheEditsForTheNextSave)
{
    Bundle(Bundled);
    // A non-empty folder where the player's copy belongs cannot be replaced.
    fs::create_directories(UserCopy());
    testfiles::Write(UserCopy() / "inside", "x");
    SettingsDocument settings;
    // The save fails with a single box, whose text ends in a space, but this object still returns
    // the new values.
    EXPECT_FALSE(settings.SaveQuickPlay({"Uusi", "Toinen", 8, 1, 0}));
    EXPECT_EQ(boxes_, std::vector<std::string>{"Message: Can't save pref.cvf "});
    EXPECT_EQ(settings.QuickPlayPlayerOneName(), "Uusi");
    EXPECT_EQ(settings.QuickPlayGameType(), 8);

    fs::remove_all(UserCopy());
    // Once the folder is gone, saving the other sheet also writes the quick play edits from the
    // failed save, as the new document shows.
    ASSERT_TRUE(settings.SaveNetPlay({"Netti", 5, "aino77", "uusi"}));
    SettingsDocument again;
    EXPECT_EQ(again.QuickPlayPlayerOneName(), "Uusi");
    EXPECT_EQ(again.QuickPlayPlayerTwoName(), "Toinen");
    EXPECT_EQ(again.QuickPlayGameType(), 8);
    EXPECT_EQ(again.NetPlayPassword(), "uusi");
}

TEST_F(SettingsDocumentTest, ValuesTheDocumentCannotHoldWhole)
{
    struct Case {
        const char* typed;
        const char* nameReadBack;       // names are cut where a lookup would stop
        const char* credentialReadBack; // a login that would read back wrong is not stored
    };
    // Names are stored up to the first ";", "]", tab or line break, so "semi;colon" reads back as
    // "semi". A user id or password holding any of these reads back empty. A plain blank is kept
    // in every field.
    const Case cases[] = {
        {"plain", "plain", "plain"}, {"with space", "with space", "with space"},
        {"semi;colon", "semi", ""},  {"bracket]x", "bracket", ""},
        {"tab\tx", "tab", ""},       {"line\r\nInjected=1", "line", ""},
    };
    Bundle(Bundled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SettingsDocument settings;
        // Each save overwrites the previous case's values in the user copy, and the game type
        // reading back as 5 shows that a line break in the texts added no line that changes it.
        ASSERT_TRUE(settings.SaveNetPlay({c.typed, 5, c.typed, c.typed}));
        SettingsDocument again;
        EXPECT_EQ(again.NetPlayPlayerOneName(), c.nameReadBack);
        EXPECT_EQ(again.NetPlayUserId(), c.credentialReadBack);
        EXPECT_EQ(again.NetPlayPassword(), c.credentialReadBack);
        EXPECT_EQ(again.NetPlayGameType(), 5);
    }
    // Cutting or dropping a value shows no box in any case.
    EXPECT_TRUE(boxes_.empty());
}
