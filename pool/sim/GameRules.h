// The rules base of every game type: racks the balls, judges a finished shot into a
// ShotResult, keeps the balls still to be played and draws its HUD lines. The shared
// judgement steps and rack geometry live here so each game type only says which steps it
// takes; the trade-off is that the state is protected fields the game types write directly.
#pragma once

#include "Ball.h"
#include "ShotResult.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

namespace corvanta {

class HudCanvas;
class RandomSource;

// Pixel positions of the HUD lines for a client width, truncated toward zero. Each column lies
// on its name bar; its text is cut at the bar's right edge, so a long name cannot reach the other
// column or leave the window.
struct HudLayout {
    int x1 = 0;     // left column
    int x2 = 0;     // right column
    int right1 = 0; // where the left column's text must stop: its name bar's right edge
    int right2 = 0; // where the right column's text must stop: its name bar's right edge
    int y1 = 0;     // first line
    int y2 = 0;     // second line

    static HudLayout ForWidth(int width);
};

inline constexpr std::uint32_t kHudTurnColour = 0xFFFFFF64; // the player to shoot
inline constexpr std::uint32_t kHudIdleColour = 0x96FFFFC8; // the other player
inline constexpr int kHudFiltered = 4;
inline constexpr int kHudPlain = 0;
inline constexpr int kFixedHudWidth = 1024; // client width of the fixed HUD, pixels

// Whether a shot that pocketed nothing must have touched a ball to be a miss.
enum class ContactRule { Ignored, Required };

class GameRules {
public:
    static constexpr int kPocketedCapacity = 20;
    static constexpr int kNameCapacity = 51; // bytes, terminator included
    static constexpr float kCueStartX = -20.0f;

    explicit GameRules(const char* name);
    virtual ~GameRules() = default;
    GameRules(const GameRules&) = delete;
    GameRules& operator=(const GameRules&) = delete;

    // --- The thirteen operations, in their order. `balls` is the application's whole ball
    // array (index 0 = cue ball); `turn` holds the application's two turn flags.

    // Every frame while a game shows: the rules' HUD lines for a client `width` in pixels.
    // Default: the two players' names, filtered (DrawTwoNames).
    virtual void DrawHud(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                         int width) const;
    // A second HUD at fixed positions; the application never calls it. Default: DrawHud at
    // width kFixedHudWidth.
    virtual void DrawHudFixed(HudCanvas& font, const TurnFlags& turn,
                              const ShotResult& result) const;
    // Once per shot, after every ball rests and the caller cleared the re-spot count: sets the
    // outcome, message, turn flags, re-spot list, win counts and restart flag in `result`, and
    // empties the pocketed list. May take the cue ball's first contact.
    virtual void EvaluateShot(TurnFlags& turn, std::span<Ball> balls, ShotResult& result) = 0;
    // Before a computer trial shot: keeps what EvaluateSilently changes.
    virtual void SaveState();
    // The ball the shooter must hit first: the first listed ball still on the table, or the
    // list's count when none is left.
    virtual int TargetBall(const TurnFlags& turn) const;
    // The running score of the single-player games; 0 elsewhere.
    virtual int Score() const { return 0; }
    // At a game start, before the rack.
    virtual void Reset() = 0;
    // After a computer trial shot: undoes SaveState's changes.
    virtual void RestoreState();
    // A computer trial shot's judgement: outcome only, no message, no re-spots, no turn change,
    // no restart; empties the pocketed list. Changes the ball lists (SaveState guards them).
    virtual void EvaluateSilently(const TurnFlags& turn, std::span<Ball> balls);
    // At a game start after Reset: sets `ballCount` and places every ball in play. Heights are
    // left as the caller set them; `random` is the program's generator. Default: the network
    // rack, for the game types whose rack is fixed.
    virtual void Rack(std::span<Ball> balls, int& ballCount, RandomSource& random);
    // The deterministic rack both machines of a network game use.
    virtual void RackForNetwork(std::span<Ball> balls, int& ballCount);
    // Whether a foul gives the opponent the cue ball in hand.
    virtual bool BallInHandAfterFoul() const { return true; }
    // Raises the stored outcome to `value` when that is greater.
    virtual void RaiseOutcome(int value);

    // --- Shared operations.

    // A ball finished its fall during the current shot. False (and nothing kept) when the
    // list is full or the id is not a ball number.
    bool AddPocketed(int id);
    void ClearPocketed() { pocketedCount_ = 0; }

    const std::string& Name() const { return name_; }
    int Outcome() const { return outcome_; }
    bool BreakPending() const { return breakFlag_ != 0; }
    int LastLegalPot() const { return lastLegalPot_; }
    int BallCountField() const { return ballCount_; }
    const BallList& Balls() const { return balls_; }
    std::span<const std::int8_t> Pocketed() const
    {
        return {pocketed_.data(), static_cast<std::size_t>(pocketedCount_)};
    }

    // --- The computer's trial shots.

    // Value of a trial shot after EvaluateSilently, for the shooter of `turn`: a pot is worth
    // 7 and a win 20, less 0.002 per frame the cue ball ran before its first contact and the
    // legally potted ball ran after it; a foul is exactly -7, a scratch -7 less those terms.
    float ComputerScore(const TurnFlags& turn, std::span<const Ball> balls) const;

    // The base fields a computer search may touch (SaveState overwrites the saved copies,
    // RestoreState the last legal pot), kept so the search leaves the rules as it found them.
    struct TrialSnapshot {
        std::int32_t pocketedCount = 0;
        std::array<std::int8_t, kPocketedCapacity> pocketed{};
        std::int32_t outcome = kOutcomeNone;
        std::int32_t savedOutcome = kOutcomeNone;
        std::int32_t lastLegalPot = -1;
        BallList balls;
        BallList savedBalls;
    };
    TrialSnapshot SnapshotForTrials() const;
    void RestoreAfterTrials(const TrialSnapshot& snapshot);
    // Every trial is judged from the state RestoreState leaves: no pot counted, nothing
    // pocketed. Without this the first trial would see the last real shot's pot.
    void PrepareTrialJudgement()
    {
        lastLegalPot_ = -1;
        ClearPocketed();
    }

    static int RaiseTo(int& outcome, int value);
    static bool IsListed(int id, const BallList& list);
    static int PocketedCount(const BallList& list);
    static bool AllPocketed(const BallList& list);
    // How many of the first `count` balls touched a cushion this shot.
    static int CountCushionBalls(std::span<const Ball> balls, int count);

protected:
    // Takes the cue ball's first contact; anything but TargetBall (no contact included)
    // raises the outcome to a foul by the plain greater-of rule.
    void CheckFirstContact(const TurnFlags& turn, std::span<Ball> balls);
    // A listed ball is a good shot and marked pocketed; any other ball a foul. Returns 2 or 5.
    int PotListed(int id, BallList& list, int& outcome);
    // The potted ball must be the lowest still on the table; either way it is marked pocketed.
    void PotInOrder(int id, BallList& list, int& outcome);

    // A new game of the two-player types: the break to come, balls 1..lastBall listed on the
    // table, nothing pocketed.
    void ResetForBreak(int lastBall);

    // Judgement steps shared by the game types.
    void BeginJudgement() { outcome_ = kOutcomeNone; }
    void JudgeNothingPocketed(std::span<const Ball> balls, ShotResult& result, ContactRule rule,
                              int breakMinimum);
    void JudgeNothingPocketedSilently(std::span<const Ball> balls, ContactRule rule);
    // For judging code shared by a shot and its trial: JudgeNothingPocketed into `result`, or
    // JudgeNothingPocketedSilently when it is null.
    void JudgeNothingPocketedOrSilently(std::span<const Ball> balls, ShotResult* result,
                                        ContactRule rule, int breakMinimum);
    // On a foul or scratch appends every pocketed object ball to the re-spot list; returns
    // whether it did, so the caller restores what it copied at the start.
    bool RespotAfterFoul(ShotResult& result);
    void Announce(TurnFlags& turn, ShotResult& result) const;
    void FinishJudgement();

    // Rack geometry: the cue ball at (-20, 0) and balls 1, 2, ... in rows of `rows` balls
    // from x0; returns the number of balls placed, cue ball included.
    static int PlaceRows(std::span<Ball> balls, float x0, std::initializer_list<int> rows);
    static void SwapBalls(std::span<Ball> balls, int a, int b);
    static void CopyRestPositions(std::span<Ball> balls, int count);
    // PlaceRows, the fixed swaps in order, ball count and rest positions: the common rack.
    void RackFixed(std::span<Ball> balls, int& ballCount, float x0, std::initializer_list<int> rows,
                   std::initializer_list<std::pair<int, int>> swaps);

    // The two players' names on the first HUD line, each in its turn colour.
    static void DrawTwoNames(HudCanvas& font, const TurnFlags& turn, const ShotResult& result,
                             int width, int flag);

    std::int32_t pocketedCount_ = 0;
    std::array<std::int8_t, kPocketedCapacity> pocketed_{};
    std::int32_t outcome_ = kOutcomeNone;
    std::int32_t savedOutcome_ = kOutcomeNone;
    std::int32_t ballCount_ = 0;
    std::uint8_t breakFlag_ = 1;
    std::string name_;
    std::int32_t lastLegalPot_ = -1;
    BallList balls_;
    BallList savedBalls_;
};

} // namespace corvanta
