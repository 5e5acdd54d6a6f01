// Start-up and device objects: which files a choice of room, table, cue and ball set loads, the
// first rack and camera placed once in the program's life, reloading after a mode change, the
// restored device state and the boxes for missing pictures.
#include "AppTestSupport.h"

#include "Folders.h"

#include <fstream>

using namespace platform;

namespace {

// Writes the block as "pref.dat" in the user folder, replacing any earlier file. The stream is a
// temporary, so it is closed and flushed at the end of the statement, before the test goes on to
// start up.
void WritePrefs(const PreferenceBlock& block)
{
    std::ofstream(EnsureUserFolder() / "pref.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(block.Bytes().data()),
               static_cast<std::streamsize>(block.Bytes().size()));
}

// Returns the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadUserFile(const std::string& name)
{
    std::ifstream in(EnsureUserFolder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Each case writes only its four choices over the start values, builds a fresh device and compares
// the loader's record of models and textures with what the choices should pick.
TEST_F(AppFixture, ModelsAndPicturesFollowTheChoices)
{
    struct Case {
        int room, tableColour, cue, ballSet;
        std::vector<std::string> models;
        const char* ballNine;
        const char* tablePreview; // null: none loaded
    };
    // The table model follows the room, not the colour: room 3 gives table3.3df. Ball set 2 swaps
    // ball9.bmp for ball9a.bmp, and cue 2 loads cue2.3df. The preview picture follows the table
    // colour (1 green, 2 blue, 0 red), and colour 3 loads none.
    const Case cases[] = {
        {1,
         3,
         1,
         1,
         {"cue 3df\\cue1.3df", "table 3df\\table1.3df", "room 3df\\room1.3df 3df\\room1light.3df"},
         "texture\\ball9.bmp",
         nullptr},
        {2,
         1,
         2,
         2,
         {"cue 3df\\cue2.3df", "table 3df\\table2.3df", "room 3df\\room2.3df 3df\\room2light.3df"},
         "texture\\ball9a.bmp",
         "texture\\tselgreen.jpg"},
        {3,
         2,
         1,
         1,
         {"cue 3df\\cue1.3df", "table 3df\\table3.3df", "room 3df\\room3.3df 3df\\room3light.3df"},
         "texture\\ball9.bmp",
         "texture\\tselblue.jpg"},
        // Values out of range in the file take the shipped defaults: room 1, table colour 0
        // (red), cue 1, ball set 1.
        {0,
         0,
         3,
         7,
         {"cue 3df\\cue1.3df", "table 3df\\table1.3df", "room 3df\\room1.3df 3df\\room1light.3df"},
         "texture\\ball9.bmp",
         "texture\\tselred.jpg"},
        {9,
         -4,
         0,
         0,
         {"cue 3df\\cue1.3df", "table 3df\\table1.3df", "room 3df\\room1.3df 3df\\room1light.3df"},
         "texture\\ball9.bmp",
         "texture\\tselred.jpg"},
    };
    for (const Case& c : cases) {
        PreferenceBlock block;
        block.SetStartDefaults();
        block.SetRoom(c.room);
        block.SetTableColour(c.tableColour);
        block.SetCue(c.cue);
        block.SetBallSet(c.ballSet);
        WritePrefs(block);
        // The loader keeps what it was asked for across devices, so both lists are emptied to
        // leave only this case's loads. The model list is then compared whole, order included.
        loader.models.clear();
        loader.textures.clear();
        // A new device for every case, so each case's pref.dat is the one its device objects are
        // built from.
        MakeDevice(1024, 768);
        app.InitDeviceObjects();
        EXPECT_EQ(loader.models, c.models) << "room " << c.room << " table " << c.tableColour;
        EXPECT_TRUE(loader.Asked(c.ballNine)) << c.ballNine;
        // The eight ball's picture is the same in every ball set.
        EXPECT_TRUE(loader.Asked("texture\\ball8.bmp"));
        if (c.tablePreview != nullptr) {
            EXPECT_TRUE(loader.Asked(c.tablePreview)) << c.tablePreview;
        }
        // The preview slot is filled exactly when the case expects a preview file.
        EXPECT_EQ(app.textures.previews[AppTextureSlots::TablePreview] != nullptr,
                  c.tablePreview != nullptr);
    }
}

// The first start-up racks the default eight-ball game and aims the camera once. A later mode
// change rebuilds the device but neither reracks nor moves the camera.
TEST_F(AppFixture, FirstInitRacksOnceAndPlacesTheCameraOnce)
{
    StartUp();
    EXPECT_EQ(app.ballCount, 16) << "eight-ball racks fifteen balls and the cue ball";
    const corvanta::Vec3 cueBall = app.balls[0].position;
    EXPECT_EQ(app.camera.eye, (Vector3{20.0f, 20.0f, 0.0f}));
    // The target sits 5 units above the cue ball's y, with z set to 0 rather than the ball's z.
    EXPECT_EQ(app.camera.target, (Vector3{cueBall.x, cueBall.y + 5.0f, 0.0f}));
    EXPECT_EQ(app.modalPage, &app.frontEnd);
    EXPECT_FALSE(app.playActive);

    // Play moves things; a mode change must keep them and still come back to the front end.
    app.balls[3].position = {5.0f, 1.2f, 5.0f};
    app.camera.LookAt({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f});
    app.playActive = true;
    app.modalPage = nullptr;
    app.frontEnd.current = &app.frontEnd.help;
    // The mode change keeps ball 3 and the camera where play left them. It still stops play and
    // returns the front end, on its quick-play page rather than the help page that was current.
    ChangeMode(800, 600);
    EXPECT_EQ(app.balls[3].position.x, 5.0f);
    EXPECT_EQ(app.balls[3].position.z, 5.0f);
    EXPECT_EQ(app.camera.eye, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(app.playActive);
    EXPECT_EQ(app.modalPage, &app.frontEnd);
    EXPECT_EQ(app.frontEnd.Current(), &app.frontEnd.quickPlay);
}

// Loaded textures are kept in one list. Both rebuilding the device and loading into a slot that is
// already filled must replace the entry, so the count stays fixed.
TEST_F(AppFixture, ReloadingAfterAModeChangeKeepsOneOfEachTexture)
{
    StartUp();
    const std::size_t loaded = app.loadedTextures.size();
    // Start-up loads more than 40 textures.
    EXPECT_GT(loaded, 40u);
    ChangeMode(800, 600);
    ChangeMode(1024, 768);
    EXPECT_EQ(app.loadedTextures.size(), loaded);
    // Both loaders are tried on slots start-up already filled, one with a separate alpha picture.
    app.LoadTexture("texture\\ball1.bmp", app.textures.balls[1]);
    app.LoadTextureWithAlpha("texture\\8rule.bmp", "texture\\8rule_a.bmp",
                             app.textures.rulesPicture);
    EXPECT_EQ(app.loadedTextures.size(), loaded) << "reloading a slot replaces its texture";
    EXPECT_NE(app.ballSphere.vertexBuffer, nullptr);
    // Final cleanup empties the list and leaves the slots null.
    app.FinalCleanup();
    EXPECT_TRUE(app.loadedTextures.empty());
    EXPECT_EQ(app.textures.intro, nullptr);
}

TEST_F(AppFixture, MissingPicturesEachShowTheirBoxAndStartUpGoesOn)
{
    // The test loader fails on exactly these names.
    loader.missing = {"texture\\intro.jpg", "texture\\ball3.bmp", "texture\\title.jpg"};
    WriteSheet(5, 0, 1);
    StartUp();
    const std::vector<std::string> expected = {
        "3D Corvanta: texture\\ball3.bmp not found.",
        "3D Corvanta: texture\\intro.jpg not found.",
    };
    // Boxes come in load order: ball3's before intro's. The missing title picture adds no box.
    EXPECT_EQ(boxes, expected) << "the title picture is shown only if it loads";
    // The failed ball picture leaves its slot null, and start-up still reaches the front end.
    EXPECT_EQ(app.textures.balls[3], nullptr);
    EXPECT_EQ(app.modalPage, &app.frontEnd);
}

// The room's loader shows its own boxes; the cue's and the table's name their file here.
TEST_F(AppFixture, AModelThatDoesNotLoadIsLeftWithoutAMeshAndNamed)
{
    // The cue and the room fail; the table still loads.
    loader.missing = {"3df\\cue1.3df", "3df\\room1.3df"};
    WriteSheet(5, 0, 1);
    StartUp();
    EXPECT_EQ(app.cue.mesh, nullptr);
    EXPECT_EQ(app.roomModel.mesh, nullptr);
    EXPECT_NE(app.tableModel.mesh, nullptr);
    // Only the cue's failure is boxed here, under the "could not be loaded" wording.
    EXPECT_EQ(boxes, std::vector<std::string>{"3D Corvanta: 3df\\cue1.3df could not be loaded."});
    // A game without a cue can still be played.
    app.EnterGameView();
    EXPECT_TRUE(app.playActive);
}

// A missing table is boxed at start-up. Every way into a game then refuses: a new game with a
// second box giving the cause, a lobby match that is left at once, and a tournament game. A new
// device whose table loads plays again.
TEST_F(AppFixture, NoGameStartsWithoutItsTableModel)
{
    loader.missing = {"3df\\table1.3df"};
    WriteSheet(5, 0, 1);
    StartUp();
    EXPECT_EQ(app.tableModel.mesh, nullptr);
    ASSERT_EQ(boxes, std::vector<std::string>{"3D Corvanta: 3df\\table1.3df could not be loaded."});

    // Cleared so the check below sees only the refusal's box.
    boxes.clear();
    app.NewGame(5);
    app.EnterGameView();
    EXPECT_FALSE(app.playActive);
    EXPECT_EQ(app.modalPage, &app.frontEnd);
    EXPECT_EQ(boxes, std::vector<std::string>{"3D Corvanta: No game can start without the table: "
                                              "3df\\table1.3df could not be loaded."});

    // A lobby match on it is left at once; a tournament game does not start.
    RoomMatchInfo match;
    match.gameType = 7;
    match.localName = "alice";
    match.opponentName = "bob";
    app.StartLobbyMatch(match);
    EXPECT_FALSE(app.playActive);
    // The lobby match is left, not just kept from playing.
    EXPECT_TRUE(app.leftGame);
    app.StartContestGame();
    EXPECT_FALSE(app.playActive);

    // A later device whose table loads plays again.
    loader.missing.clear();
    // Rebuilding the device objects with nothing missing loads the table, and play may start
    // again.
    ChangeMode(1024, 768);
    app.EnterGameView();
    EXPECT_TRUE(app.playActive);
}

TEST_F(AppFixture, RestoreSetsTheLensLightsAndStages)
{
    // A 1000 by 500 back buffer gives the aspect ratio of 2 in the expected lens. The field of
    // view is π/5 radians, with near plane 1 and far plane 1000.
    StartUp(1000, 500);
    const DeviceState& state = app.device->State();
    const Matrix lens = PerspectiveFovLH(0.6283185f, 2.0f, 1.0f, 1000.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(state.projection.m[r][c], lens.m[r][c]) << r << "," << c;
    // Light 0 is a directional light shining straight down with a 0.4 grey ambient, and it is on.
    // Light 1 is a point light 20 units up, set but left off.
    const Light& sun = state.lights[0];
    EXPECT_EQ(sun.Type, LIGHT_DIRECTIONAL);
    EXPECT_EQ(sun.Ambient, (ColorValue{0.4f, 0.4f, 0.4f, 1.0f}));
    EXPECT_EQ(sun.Direction[1], -1.0f);
    EXPECT_TRUE(state.lightEnabled[0]);
    const Light& lamp = state.lights[1];
    EXPECT_EQ(lamp.Type, LIGHT_POINT);
    EXPECT_EQ(lamp.Position[1], 20.0f);
    EXPECT_FALSE(state.lightEnabled[1]);
    EXPECT_EQ(state.renderStates[RS_LIGHTING], 1u);
    EXPECT_EQ(state.renderStates[RS_ZENABLE], 1u);
    // Texture stage 1 reads the second texture coordinate set.
    EXPECT_EQ(state.stageStates[1][TSS_TEXCOORDINDEX], 1u);
}

// A "pref.dat" longer than the block (another version's, or damaged) gives the block its first
// 148 bytes and nothing more, and the next save writes the block's size.
TEST_F(AppFixture, AnOversizedPreferenceFileIsCutToTheBlocksSize)
{
    PreferenceBlock block;
    block.SetStartDefaults();
    block.SetGameType(7);
    block.SetRoom(2);
    block.SetLevel(3);
    block.SetBallSpeed(1);
    block.ReplaceOutOfRange(); // every value in range, so reading replaces nothing
    std::vector<std::uint8_t> bytes(block.Bytes().begin(), block.Bytes().end());
    // The block is padded to 400 bytes with 0xA5, so any byte read past the block's size would
    // show up.
    bytes.resize(400, 0xA5);
    std::ofstream(EnsureUserFolder() / "pref.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    WriteSheet(7, 0, 3); // the sheet agrees, so start-up changes nothing

    StartUp();
    // The 252 extra bytes are dropped on reading.
    EXPECT_EQ(app.prefs.Bytes(), block.Bytes());
    // Ball speed 1 is the fast setting; entry 76 in the chooser test gives the same value.
    EXPECT_TRUE(app.menuBar.IsChecked(MenuBar::FastSpeed));
    app.SavePrefs();
    const std::vector<std::uint8_t> saved = ReadUserFile("pref.dat");
    EXPECT_EQ(saved, std::vector<std::uint8_t>(block.Bytes().begin(), block.Bytes().end()));
}

// A damaged "pref.dat" in the user folder: its values out of range take the defaults (the game
// gets its room and cue), the log names them, and the player's file is not saved over.
TEST_F(AppFixture, ADamagedPreferenceFileIsRepairedWhenReadAndNotSavedOver)
{
    // Every byte is filled from a formula, then chosen fields are set to out-of-range values.
    PreferenceBlock odd;
    std::vector<std::uint8_t> bytes(PreferenceBlock::Size);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    odd.Overlay(bytes.data(), bytes.size());
    odd.SetGameType(99);
    odd.SetLevel(9);
    odd.SetBallSpeed(2);
    odd.SetCue(7);
    odd.SetRoom(-2);
    odd.SetDisplayModeEntry(12);
    odd.SetGameMode(1);
    WritePrefs(odd);
    WriteSheet(5, 1, 1);
    // The file is read back before start-up so that cleanup can be shown to leave it byte for byte
    // as written.
    const std::vector<std::uint8_t> written = ReadUserFile("pref.dat");

    StartUp();
    // Speed 2 is replaced by 0, which gives the normal 0.025-second shot frame interval, as
    // chooser entry 77 does.
    EXPECT_FLOAT_EQ(app.shotFrameInterval, 0.025f);
    EXPECT_TRUE(app.menuBar.IsChecked(MenuBar::NormalSpeed)) << "speed 2 read as Normal";
    EXPECT_EQ(app.prefs.BallSpeed(), 0);
    EXPECT_EQ(app.prefs.DisplayModeEntry(), 57);
    // Cue 7 and room -2 both become 1, so the first cue, table and room load.
    EXPECT_EQ(loader.models, (std::vector<std::string>{"cue 3df\\cue1.3df", "table 3df\\table1.3df",
                                                       "room 3df\\room1.3df 3df\\room1light.3df"}));
    const std::vector<std::uint8_t> log = ReadUserFile("debug.txt");
    const std::string logText(log.begin(), log.end());
    for (const char* line :
         {"cue 7 replaced by 1", "room -2 replaced by 1", "level 9 replaced by 1",
          "ball speed 2 replaced by 0", "display mode 12 replaced by 57"})
        EXPECT_NE(logText.find(line), std::string::npos) << line;

    // Cleanup saves the preferences, yet the damaged file stays untouched.
    app.FinalCleanup();
    EXPECT_EQ(ReadUserFile("pref.dat"), written);
}

TEST_F(AppFixture, ShortPreferenceFileFillsOnlyTheBytesItHolds)
{
    // Game type 7, room 2 and the low half of ball set 2.
    const std::uint8_t bytes[10] = {7, 0, 0, 0, 2, 0, 0, 0, 2, 0};
    // Only these 10 bytes are read over the start values.
    std::ofstream(EnsureUserFolder() / "pref.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    WriteSheet(7, 0, 1);
    StartUp();
    EXPECT_EQ(app.prefs.GameType(), 7);
    EXPECT_EQ(app.prefs.Room(), 2);
    EXPECT_EQ(app.prefs.BallSet(), 2);
    // Table colour 3 is also a start value the short file never reaches.
    EXPECT_EQ(app.prefs.Cue(), 1) << "past the file's end the start values stay";
    EXPECT_EQ(app.prefs.TableColour(), 3);
    // Ball set 2 picks ball9a.bmp, as in the choices test.
    EXPECT_TRUE(loader.Asked("texture\\ball9a.bmp"));
}

TEST_F(AppFixture, RulesFollowTheGameTypeClampedToTheTable)
{
    StartUp();
    struct Case {
        int gameType;
        const char* rules;
    };
    // Types are clamped to 0 through 10: -3 takes type 0's rules, and 99 takes type 10's.
    const Case cases[] = {{5, "EIGHT BALL"},
                          {0, "TARVO (9)"},
                          {10, "BLACKJACK"},
                          {99, "BLACKJACK"},
                          {-3, "TARVO (9)"}};
    for (const Case& c : cases) {
        app.prefs.SetGameType(c.gameType);
        // The rules are chosen from the game type in the preferences, so they are chosen again
        // after each change.
        app.SelectRules();
        EXPECT_EQ(app.currentRules->Name(), c.rules) << c.gameType;
    }
}

TEST_F(AppFixture, ChooserCommandsReachTheApplication)
{
    StartUp();
    struct Case {
        int entry;
        float interval;
        int speed;
    };
    // Entry 76 sets 1/60 s and ball speed 1; entry 77 sets 0.025 s and speed 0.
    for (const Case& c : {Case{76, 1.0f / 60.0f, 1}, Case{77, 0.025f, 0}}) {
        app.menuBar.RunCommand(c.entry, app.prefs, app);
        EXPECT_FLOAT_EQ(app.shotFrameInterval, c.interval) << c.entry;
        EXPECT_EQ(app.prefs.BallSpeed(), c.speed);
    }

    const std::uint32_t fine = app.ballSphere.vertexCount; // start-up builds 18 segments
    // Each run flips the check, so two runs cover both states whatever the start. The preference
    // byte mirrors the check, and unchecking rebuilds the ball with fewer vertices.
    for (int i = 0; i < 2; ++i) {
        app.menuBar.RunCommand(MenuBar::HighTessellations, app.prefs, app);
        const bool high = app.menuBar.IsChecked(MenuBar::HighTessellations);
        EXPECT_EQ(app.prefs.HighTessellationByte(), high ? 1 : 0);
        if (high) {
            EXPECT_EQ(app.ballSphere.vertexCount, fine);
        } else {
            EXPECT_LT(app.ballSphere.vertexCount, fine) << "14 segments instead of 18";
        }
    }

    const bool sound = app.soundEnabled;
    app.menuBar.RunCommand(MenuBar::SoundChooser, app.prefs, app);
    EXPECT_NE(app.soundEnabled, sound);

    // Display mode entry 79 is replaced by 57 when window mode is chosen. The file is saved at
    // once, at exactly the block's size.
    app.prefs.SetDisplayModeEntry(79);
    app.menuBar.RunCommand(MenuBar::WindowMode, app.prefs, app);
    EXPECT_TRUE(app.menuBar.IsChecked(MenuBar::WindowMode));
    const std::vector<std::uint8_t> saved = ReadUserFile("pref.dat");
    ASSERT_EQ(saved.size(), PreferenceBlock::Size);
    EXPECT_EQ(saved[PreferenceBlock::DisplayModeAt], 57) << "window mode saved at once";
}

// An outline that is no table's cushions (here one crossing itself far outside the table) is
// named in a box and no game starts on it; a good file at the next device creation plays.
TEST_F(AppFixture, NoGameStartsOnATableWithoutCushions)
{
    const std::filesystem::path outline = platform::EnsureUserFolder() / "tablerange.txt";
    // Four corners joined in an order that makes the outline cross itself.
    std::ofstream(outline, std::ios::binary)
        << "4\n-20000 -20000\n20000 20000\n20000 -20000\n-20000 20000\n";
    WriteSheet(5, 0, 1);
    StartUp();
    ASSERT_EQ(boxes.size(), 1u);
    // A find from position 0 with rfind returns 0 only when the box starts with this prefix.
    EXPECT_EQ(boxes[0].rfind("3D Corvanta: Could not use the table outline ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("tablerange.txt: "), std::string::npos) << boxes[0];

    boxes.clear();
    app.NewGame(5);
    app.EnterGameView();
    EXPECT_FALSE(app.playActive);
    EXPECT_EQ(app.modalPage, &app.frontEnd);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("3D Corvanta: No game can start without the table: the table "
                             "outline ",
                             0),
              0u)
        << boxes[0];

    // With the user's outline gone, the next device uses the table's own outline of 24 points and
    // play starts.
    std::filesystem::remove(outline);
    ChangeMode(1024, 768);
    app.EnterGameView();
    EXPECT_TRUE(app.playActive);
    EXPECT_EQ(app.tableRange.PointCount(), 24u);
}

TEST_F(AppFixture, AModeChangeReloadsThePictureOfTheGameOnTheTable)
{
    StartUp();
    // Before any game the eight-ball rules picture is loaded.
    EXPECT_TRUE(loader.Asked("texture\\8rule.bmp")) << "eight-ball's before the first game";
    app.NewGame(7);
    ASSERT_EQ(loader.textures.back(), "texture\\9rule.bmp");
    loader.textures.clear();
    ChangeMode(800, 600);
    EXPECT_TRUE(loader.Asked("texture\\9rule.bmp"));
    // After the mode change only nine-ball's picture is loaded, the one for the game on the table.
    EXPECT_FALSE(loader.Asked("texture\\8rule.bmp")) << "no eight-ball badge over nine-ball";
}
