/*
 * Keeps every chooser of the front end in one fixed array of list items indexed by entry number,
 * builds them from a layout table and turns pointer input into commands. Member tables define the
 * check groups. The hover and click passes set each item's hovered and shown flags; OnMenuCommand
 * then runs the command of the highest hovered entry, updating the preference block and calling
 * the application through ChooserServices. Screens show their top entries each frame, and a click
 * on one opens its enabled children below it.
 */
#include "MenuBar.h"

#include "PreferenceBlock.h"

#include <initializer_list>
#include <iterator>
#include <optional>

namespace {

// The member tables define the check groups; GameTypeMembers pairs by position with GameTypeCodes,
// so entry 13 is code 7 and entry 63 is code 2.
constexpr int GameTypeMembers[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 63};
constexpr int OpponentMembers[] = {20, 21};
constexpr int LevelMembers[] = {23, 24, 25, 26, 27};
constexpr int NetworkModeMembers[] = {70, 71};
constexpr int HostJoinMembers[] = {72, 73};
constexpr int HighScoreMembers[] = {45, 46};
constexpr int ResolutionMembers[] = {57, 58, 59, 60, 78, 79};
constexpr int BallSpeedMembers[] = {76, 77};

// Game-type code by entry, in the game-type group's order.
constexpr int GameTypeCodes[] = {0, 1, 3, 5, 7, 9, 6, 4, 8, 10, 2};

struct ListEntry {
    int index;
    const char* caption;
};

// One chooser: its top entry's slot and caption, and the width its list entries get; the entries
// keep the table's order, which is the order they open in.
struct ChooserLayout {
    int top;
    const char* caption;
    int listWidth;
    std::initializer_list<ListEntry> entries; // in list order
};

constexpr int TopWidth = 60;
constexpr int RowHeight = 20;

// The sound chooser is a top entry with no list; a click on it runs its own toggle command.
const ChooserLayout Choosers[] = {
    {1,
     "choose",
     140,
     {{9, "Tarvo (9)"},
      {10, "Tarvo (15)"},
      {11, "3-Ball"},
      {12, "8-Ball"},
      {13, "9-Ball"},
      {14, "10-Ball"},
      {15, "15-Ball"},
      {16, "Straight"},
      {17, "Rotation"},
      {18, "BlackJack"}}},
    {2, "choose", 120, {{21, " Human Player"}, {20, " Computer"}}},
    {19,
     "choose",
     120,
     {{23, "Basic"}, {24, "Normal"}, {25, "Expert"}, {26, "Master"}, {27, "Champion"}}},
    {69, "Mode", 150, {{70, "Internet Lobby"}, {71, "Peer to Peer"}}},
    {68, "choose", 150, {{72, "Host a Game"}, {73, "Join a Game"}}},
    {4, "choose", 140, {{45, "Tarvo Pool (9)"}, {46, "Tarvo Pool (15)"}}},
    {28,
     "choose",
     120,
     {{57, "Window Mode"},
      {58, "640 X 480 X 16"},
      {59, "800 X 600 X 16"},
      {60, "1024 X 768 X 16"},
      {78, "800 X 600 X 32"},
      {79, "1024 X 768 X 32"}}},
    {33,
     "choose",
     180,
     {{51, "Full Screen Antialias"},
      {52, "Light Maps"},
      {53, "Detail Textures"},
      {54, "Environment Mapping"},
      {55, "High Tessellations"},
      {56, "Background"}}},
    {75, "choose", 100, {{77, "Normal"}, {76, "Fast"}}},
    {34, "choose", 0, {}},
};

// Valid slots are 0..99; the hover and hide passes cover only the first 80.
bool InRange(int index)
{
    return index >= 0 && index < MenuBar::SlotCount;
}

std::size_t Slot(int index)
{
    return static_cast<std::size_t>(index);
}

} // namespace

// Game-type entries are looked up in the tables first, the rest by switch. Examples: 25 gives
// ChooseLevel 2; 71 gives ChooseNetworkMode 5, which RunCommand also turns into the 8-Ball mark
// because 5 is the fourth game-type code, paired with entry 12.
ChooserCommand ChooserCommandOf(int entry)
{
    using A = ChooserAction;
    if (const int code = GameTypeCodeOf(entry); code >= 0)
        return {A::ChooseGameType, code};
    switch (entry) {
    case 20:
        return {A::ChooseOpponent, 0};
    case 21:
        return {A::ChooseOpponent, 1};
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
        return {A::ChooseLevel, entry - 23};
    case 70:
        return {A::ChooseNetworkMode, -1};
    case 71:
        return {A::ChooseNetworkMode, 5};
    case 72:
    case 73:
        return {A::ChooseHostJoin, 2};
    case 45:
    case 46:
        return {A::ChooseHighScoreList, 0};
    case 57:
        return {A::WindowMode, 0};
    case 58:
    case 59:
    case 60:
    case 78:
    case 79:
        return {A::FullscreenMode, 0};
    case 34:
        return {A::ToggleSound, 0};
    case 51:
    case 53:
    case 54:
        return {A::ToggleCheck, 0};
    case 52:
        return {A::ToggleLightMaps, 0};
    case 55:
        return {A::ToggleHighTessellation, 0};
    case 56:
        return {A::ToggleBackground, 0};
    case 77:
        return {A::ChooseBallSpeed, 0};
    case 76:
        return {A::ChooseBallSpeed, 1};
    default:
        return {};
    }
}

int GameTypeCodeOf(int entry)
{
    for (std::size_t i = 0; i < std::size(GameTypeMembers); ++i) {
        if (GameTypeMembers[i] == entry)
            return GameTypeCodes[i];
    }
    return -1;
}

// The first matching code wins and an unknown code falls back to TarvoNine; code 2 gives entry 63.
int GameTypeEntryOf(int code)
{
    for (std::size_t i = 0; i < std::size(GameTypeCodes); ++i) {
        if (GameTypeCodes[i] == code)
            return GameTypeMembers[i];
    }
    return MenuBar::TarvoNine;
}

// The spans point at the static tables; a value outside the enum gives an empty span.
std::span<const int> MenuBar::MembersOf(ChooserGroup group)
{
    switch (group) {
    case ChooserGroup::GameType:
        return GameTypeMembers;
    case ChooserGroup::Opponent:
        return OpponentMembers;
    case ChooserGroup::Level:
        return LevelMembers;
    case ChooserGroup::NetworkMode:
        return NetworkModeMembers;
    case ChooserGroup::HostJoin:
        return HostJoinMembers;
    case ChooserGroup::HighScoreList:
        return HighScoreMembers;
    case ChooserGroup::Resolution:
        return ResolutionMembers;
    case ChooserGroup::BallSpeed:
        return BallSpeedMembers;
    }
    return {};
}

MenuBar::MenuBar()
{
    Build();
}

// Every slot is reset with its index as id, so unbuilt slots stay default items. Each list entry
// records its top entry as parent and is added to that top entry's children in table order; the
// default marks come last so the reset cannot clear them.
void MenuBar::Build()
{
    for (int i = 0; i < SlotCount; ++i) {
        ListItem& item = items_[Slot(i)];
        item = ListItem{};
        item.id = i;
    }
    for (const ChooserLayout& chooser : Choosers) {
        ListItem& top = items_[Slot(chooser.top)];
        top.SetSizeIdText(chooser.top, chooser.caption, TopWidth, RowHeight);
        top.isTopEntry = true;
        for (const ListEntry& entry : chooser.entries) {
            ListItem& item = items_[Slot(entry.index)];
            item.SetSizeIdText(entry.index, entry.caption, chooser.listWidth, RowHeight);
            item.parent = chooser.top;
            top.AddChild(entry.index);
        }
    }
    for (const int entry : {12, 20, 24, 57, 51, 52, 53, 54, 55, 56, 77, 34})
        items_[Slot(entry)].checked = true;
}

// An out-of-range index reads one shared default item, so IsChecked on it gives that item's mark.
const ListItem& MenuBar::Item(int index) const
{
    static const ListItem none{};
    return InRange(index) ? items_[Slot(index)] : none;
}

ListItem& MenuBar::At(int index)
{
    return items_[Slot(index)];
}

// The whole group is cleared first; an entry outside 0..99, as the -1 ApplyPreferences passes,
// leaves every member unchecked. The entry is not tested for membership in the group.
void MenuBar::Check(ChooserGroup group, int entry)
{
    for (const int member : MembersOf(group))
        At(member).checked = false;
    if (InRange(entry))
        At(entry).checked = true;
}

int MenuBar::CheckedIn(ChooserGroup group) const
{
    for (const int member : MembersOf(group)) {
        if (Item(member).checked)
            return member;
    }
    return -1;
}

void MenuBar::CheckGameTypeCode(int code)
{
    Check(ChooserGroup::GameType, GameTypeEntryOf(code));
}

void MenuBar::CheckLevelValue(int level)
{
    Check(ChooserGroup::Level, Basic + GuardedLevel(level));
}

void MenuBar::CheckDisplayModeEntry(int entry)
{
    Check(ChooserGroup::Resolution, GuardedDisplayModeEntry(entry));
}

void MenuBar::CheckOpponentForMode(int gameMode)
{
    if (gameMode == 0)
        Check(ChooserGroup::Opponent, Computer);
    else if (gameMode == 1)
        Check(ChooserGroup::Opponent, HumanPlayer);
}

// Only top entries can be shown this way; list entries open through clicks.
void MenuBar::ShowChooser(int topEntry, int x, int y)
{
    if (!InRange(topEntry) || !At(topEntry).isTopEntry)
        return;
    ListItem& top = At(topEntry);
    top.shown = true;
    top.MoveTo(x, y);
}

void MenuBar::HideChooser(int topEntry)
{
    if (!InRange(topEntry) || !At(topEntry).isTopEntry)
        return;
    At(topEntry).shown = false;
}

void MenuBar::HideChoosers()
{
    for (ListItem& item : items_) {
        if (item.isTopEntry)
            item.shown = false;
    }
}

// Disabling also hides and un-hovers the entry; enabling does not show it.
void MenuBar::SetEnabled(int entry, bool enabled)
{
    if (!InRange(entry))
        return;
    ListItem& item = At(entry);
    item.enabled = enabled;
    if (!enabled) {
        item.shown = false;
        item.hovered = false;
    }
}

// Entries are visited in index order and the last one taken wins, so more than one can end up
// hovered. Hidden entries keep their hover flag unless clearHiddenMisses is set and the point
// misses them. Example: with list entry 12 shown over top entry 19, entry 12 takes the point, and
// 19, coming later, is skipped with its flag left as it was.
int MenuBar::HoverPass(int x, int y, bool clearHiddenMisses)
{
    int hit = -1;
    bool listEntryFound = false;
    for (int i = 0; i < BuiltCount; ++i) {
        ListItem& item = At(i);
        const bool contains = item.ContainsInclusive(x, y);
        if (!item.shown) {
            if (clearHiddenMisses && !contains)
                item.hovered = false;
            continue;
        }
        if (!contains) {
            item.hovered = false;
            continue;
        }
        // A list entry lies over whatever top entry it covers, so once one is found only
        // later list entries can take the point.
        if (!listEntryFound || !item.isTopEntry) {
            item.hovered = true;
            hit = i;
            if (!item.isTopEntry)
                listEntryFound = true;
        }
    }
    return hit;
}

void MenuBar::HideListEntries()
{
    for (int i = 0; i < BuiltCount; ++i) {
        if (!At(i).isTopEntry)
            At(i).shown = false;
    }
}

// Enabled children are shown; with place set they are stacked from the top entry's bottom, 5
// pixels left of it and 20 pixels apart, and disabled ones take no row: a top at left 100, bottom
// 40 with three enabled children puts them at (95, 40), (95, 60), (95, 80). Without place they
// reappear where they were last put.
void MenuBar::ShowEnabledChildren(int topEntry, bool place)
{
    const ListItem& top = At(topEntry);
    int y = top.bottom;
    for (int c = 0; c < top.childCount; ++c) {
        const int child = top.children[Slot(c)];
        if (!InRange(child) || !At(child).enabled)
            continue;
        ListItem& item = At(child);
        item.shown = true;
        if (place) {
            item.MoveTo(top.left - 5, y);
            y += RowHeight;
        }
    }
}

// Lists stay open while the pointer is over any shown entry and close when it is over none.
int MenuBar::OnMenuHover(int x, int y)
{
    const int hit = HoverPass(x, y, false);
    if (hit < 0)
        HideListEntries();
    return hit;
}

// Every list closes first; a click on a top entry opens its list freshly placed, a click on a list
// entry reopens its own list in place, and a miss leaves them all closed.
int MenuBar::OnMenuClick(int x, int y)
{
    const int hit = HoverPass(x, y, true);
    HideListEntries();
    if (hit < 0)
        return hit;
    const ListItem& item = At(hit);
    if (item.isTopEntry)
        ShowEnabledChildren(hit, true);
    else if (InRange(item.parent))
        ShowEnabledChildren(item.parent, false);
    return hit;
}

// Scans from 79 down and takes the highest hovered index, including hidden entries that kept their
// flag.
int MenuBar::HoveredEntry() const
{
    for (int i = BuiltCount - 1; i >= 0; --i) {
        if (Item(i).hovered)
            return i;
    }
    return -1;
}

// The command comes from the hover flags set by earlier passes, not from a position; a frame is
// rendered and presented even when no entry is hovered.
void MenuBar::OnMenuCommand(PreferenceBlock& prefs, ChooserServices& app)
{
    if (const int entry = HoveredEntry(); entry >= 0)
        RunCommand(entry, prefs, app);
    app.RenderAndPresent();
}

bool MenuBar::ToggleMark(int entry)
{
    At(entry).checked = !At(entry).checked;
    return At(entry).checked;
}

// Top entries other than the sound chooser map to None and do nothing.
void MenuBar::RunCommand(int entry, PreferenceBlock& prefs, ChooserServices& app)
{
    const ChooserCommand command = ChooserCommandOf(entry);
    using A = ChooserAction;
    switch (command.action) {
    case A::None:
        return;
    case A::ChooseGameType:
        prefs.SetGameType(command.value);
        Check(ChooserGroup::GameType, entry);
        return;
    case A::ChooseOpponent:
        Check(ChooserGroup::Opponent, entry);
        prefs.SetGameMode(command.value);
        return;
    case A::ChooseLevel:
        prefs.SetLevel(command.value);
        Check(ChooserGroup::Level, entry);
        return;
    case A::ChooseNetworkMode:
        Check(ChooserGroup::NetworkMode, entry);
        // Internet Lobby carries -1 and leaves the game type alone; Peer to Peer sets code 5 and
        // moves the game-type mark to entry 12.
        if (command.value >= 0) {
            prefs.SetGameType(command.value);
            Check(ChooserGroup::GameType, GameTypeEntryOf(command.value));
        }
        return;
    case A::ChooseHostJoin:
        prefs.SetGameMode(command.value);
        Check(ChooserGroup::HostJoin, entry);
        return;
    case A::ChooseHighScoreList:
        Check(ChooserGroup::HighScoreList, entry);
        return;
    case A::WindowMode:
        Check(ChooserGroup::Resolution, entry);
        if (app.IsFullscreen())
            app.ToggleFullscreen();
        prefs.SetDisplayModeEntry(entry);
        app.SavePrefs();
        return;
    // Full screen is left first, the device objects are released before the new mode is chosen,
    // and the preferences are saved before the new device is created.
    case A::FullscreenMode: {
        if (app.IsFullscreen())
            app.ToggleFullscreen();
        Check(ChooserGroup::Resolution, entry);
        app.ReleaseDeviceObjects();
        const DisplaySize size = FullscreenSizeOf(entry);
        app.SelectFullscreenMode(size.width, size.height);
        prefs.SetDisplayModeEntry(entry);
        app.SavePrefs();
        app.Initialize3DEnvironment();
        return;
    }
    case A::ToggleSound: {
        // A sound byte of 0 turns sound on; the chooser's mark is not touched.
        const bool on = prefs.SoundByte() == 0;
        prefs.SetSoundByte(on ? 1 : 0);
        app.SetSoundEnabled(on);
        return;
    }
    case A::ToggleCheck:
        ToggleMark(entry);
        return;
    case A::ToggleLightMaps:
        prefs.SetLightMapsByte(ToggleMark(entry) ? 1 : 0);
        return;
    case A::ToggleHighTessellation: {
        const bool high = ToggleMark(entry);
        // High tessellation rebuilds the ball with 18 segments, otherwise 14.
        app.RebuildBallMesh(high ? 18 : 14);
        prefs.SetHighTessellationByte(high ? 1 : 0);
        return;
    }
    case A::ToggleBackground:
        prefs.SetBackgroundByte(ToggleMark(entry) ? 1 : 0);
        return;
    case A::ChooseBallSpeed: {
        // The interval is applied only when the speed has one, but the mark and the stored speed
        // change either way.
        if (const std::optional<double> interval = ShotFrameIntervalFor(command.value))
            app.SetShotFrameInterval(*interval);
        Check(ChooserGroup::BallSpeed, entry);
        prefs.SetBallSpeed(command.value);
        return;
    }
    }
}

// Ball speed 0 checks Normal, any other speed with an interval checks Fast, and a speed without
// one clears both marks. The sound mark is cleared whatever the byte says, and render-option marks
// other than these three are left as they are.
void MenuBar::ApplyPreferences(const PreferenceBlock& prefs, ChooserServices& app)
{
    if (const std::optional<double> interval = ShotFrameIntervalFor(prefs.BallSpeed())) {
        app.SetShotFrameInterval(*interval);
        Check(ChooserGroup::BallSpeed, prefs.BallSpeed() == 0 ? NormalSpeed : FastSpeed);
    } else {
        Check(ChooserGroup::BallSpeed, -1);
    }
    CheckLevelValue(prefs.Level());
    app.SetSoundEnabled(prefs.SoundByte() != 0);
    At(SoundChooser).checked = false;
    At(HighTessellations).checked = prefs.HighTessellationByte() != 0;
    At(LightMaps).checked = prefs.LightMapsByte() != 0;
    At(Background).checked = prefs.BackgroundByte() != 0;
}
