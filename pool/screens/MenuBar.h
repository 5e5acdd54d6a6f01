// The chooser set: every drop-down chooser of the front end at fixed indices (an index is also
// its command number, and the resolution's is saved in "pref.dat"). Nothing here draws; what a
// command needs of the application and its device goes through ChooserServices.
#pragma once

#include "ListItem.h"

#include <array>
#include <span>

class PreferenceBlock;

// What the chooser commands need of the application. The application implements it; tests
// record the calls.
class ChooserServices {
public:
    virtual ~ChooserServices() = default;
    // True while the device runs full screen.
    virtual bool IsFullscreen() const = 0;
    // Switches between full screen and window, keeping the device.
    virtual void ToggleFullscreen() = 0;
    // Invalidates and deletes the device objects before the device is replaced.
    virtual void ReleaseDeviceObjects() = 0;
    // Chooses the full-screen mode the next device is created with.
    virtual void SelectFullscreenMode(int width, int height) = 0;
    // Writes the preference block to "pref.dat".
    virtual void SavePrefs() = 0;
    // Creates the new full-screen device and its device objects.
    virtual void Initialize3DEnvironment() = 0;
    // The sound layer's enable flag.
    virtual void SetSoundEnabled(bool enabled) = 0;
    // Releases the ball sphere and builds it again with this many segments.
    virtual void RebuildBallMesh(int segments) = 0;
    // Seconds between frames of a shot's replay.
    virtual void SetShotFrameInterval(double seconds) = 0;
    // Draws one frame and presents it at once; called after every command lookup.
    virtual void RenderAndPresent() = 0;
};

// Check groups: checking one member clears the others.
enum class ChooserGroup {
    GameType,
    Opponent,
    Level,
    NetworkMode,
    HostJoin,
    HighScoreList,
    Resolution,
    BallSpeed
};

// What a click on an entry does; value's meaning depends on the action.
enum class ChooserAction {
    None,
    ChooseGameType,      // value: game-type code
    ChooseOpponent,      // value: game mode
    ChooseLevel,         // value: level
    ChooseNetworkMode,   // value: game-type code it also chooses, -1 for none
    ChooseHostJoin,      // value: game mode
    ChooseHighScoreList, //
    WindowMode,          // full screen becomes a window; only the check and saved entry otherwise
    FullscreenMode,      // a new full-screen device of FullscreenSizeOf(entry)
    ToggleSound,         // inverts the sound byte, the check mark stays
    ToggleCheck,         // only the check mark
    ToggleLightMaps,
    ToggleHighTessellation,
    ToggleBackground,
    ChooseBallSpeed, // value: ball speed
};

struct ChooserCommand {
    ChooserAction action = ChooserAction::None;
    int value = 0;
};

// The command of an entry index; None for indexes without one.
ChooserCommand ChooserCommandOf(int entry);
// Game-type code of a game-type entry (9..18, 63), -1 for other entries.
int GameTypeCodeOf(int entry);
// Entry of a game-type code; codes outside 0..10 give "Tarvo (9)".
int GameTypeEntryOf(int code);

class MenuBar {
public:
    static constexpr int SlotCount = 100;
    // Every pass covers the built entries 0..79.
    static constexpr int BuiltCount = 80;

    enum Entry : int {
        GameTypeChooser = 1,
        OpponentChooser = 2,
        HighScoreChooser = 4,
        TarvoNine = 9,
        TarvoFifteen = 10,
        ThreeBall = 11,
        EightBall = 12,
        NineBall = 13,
        TenBall = 14,
        FifteenBall = 15,
        Straight = 16,
        Rotation = 17,
        BlackJack = 18,
        LevelChooser = 19,
        Computer = 20,
        HumanPlayer = 21,
        Basic = 23,
        Normal = 24,
        Expert = 25,
        Master = 26,
        Champion = 27,
        ResolutionChooser = 28,
        RenderOptionsChooser = 33,
        SoundChooser = 34,
        TarvoPoolNine = 45,
        TarvoPoolFifteen = 46,
        FullScreenAntialias = 51,
        LightMaps = 52,
        DetailTextures = 53,
        EnvironmentMapping = 54,
        HighTessellations = 55,
        Background = 56,
        WindowMode = 57,
        Mode640x480x16 = 58,
        Mode800x600x16 = 59,
        Mode1024x768x16 = 60,
        Tournament = 63,
        HostJoinChooser = 68,
        NetworkModeChooser = 69,
        InternetLobby = 70,
        PeerToPeer = 71,
        HostGame = 72,
        JoinGame = 73,
        BallSpeedChooser = 75,
        FastSpeed = 76,
        NormalSpeed = 77,
        Mode800x600x32 = 78,
        Mode1024x768x32 = 79,
    };

    // Built and checked as at start-up.
    MenuBar();

    // Clears every entry, then builds the choosers, links the lists, hides the top entries and
    // sets the initial check marks.
    void Build();

    const ListItem& Item(int index) const;
    bool IsChecked(int index) const { return Item(index).checked; }

    // Clears the group's marks and checks the entry.
    void Check(ChooserGroup group, int entry);
    // The checked member of a group, -1 when none is.
    int CheckedIn(ChooserGroup group) const;
    static std::span<const int> MembersOf(ChooserGroup group);

    // Check marks from stored values, each guarded: a game type outside 0..10 checks
    // "Tarvo (9)", a level outside 0..4 "Normal", an unknown display-mode entry "Window Mode";
    // a game mode other than 0 and 1 changes neither opponent.
    void CheckGameTypeCode(int code);
    void CheckLevelValue(int level);
    void CheckDisplayModeEntry(int entry);
    void CheckOpponentForMode(int gameMode);

    // Shows a chooser's top entry at (x, y); screens call it every frame.
    void ShowChooser(int topEntry, int x, int y);
    // Hides one chooser's top entry (a screen line that is not offered now).
    void HideChooser(int topEntry);
    // Hides every top entry (the tab changed).
    void HideChoosers();
    // A disabled entry is never shown; disabling an open entry hides it and drops its hover.
    void SetEnabled(int entry, bool enabled);

    // The pointer moved: the hover pass; when nothing was hit every list closes. Returns the
    // entry hit or -1.
    int OnMenuHover(int x, int y);
    // A click: the hover pass, then the hit entry's list opens or stays open. Returns the entry
    // hit or -1.
    int OnMenuClick(int x, int y);
    // The last entry in index order marked hovered, -1 when none.
    int HoveredEntry() const;
    // Runs the hovered entry's command (if any), then has a frame rendered and presented.
    void OnMenuCommand(PreferenceBlock& prefs, ChooserServices& app);
    // Runs one entry's command.
    void RunCommand(int entry, PreferenceBlock& prefs, ChooserServices& app);

    // After "pref.dat" is read: shot interval and ball-speed marks, level mark, sound flag (the
    // sound chooser's own mark is cleared), render-option marks.
    void ApplyPreferences(const PreferenceBlock& prefs, ChooserServices& app);

private:
    ListItem& At(int index);
    int HoverPass(int x, int y, bool clearHiddenMisses);
    void HideListEntries();
    void ShowEnabledChildren(int topEntry, bool place);
    bool ToggleMark(int entry);

    std::array<ListItem, SlotCount> items_{};
};
