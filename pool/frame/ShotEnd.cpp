/*
 * Finishes a shot once it is over. EndOfShot judges it, and FinishShot then acts on the result in
 * a fixed order: game-over sound, restart, high-score entry, lobby report with a new game, and on
 * a foul the re-spot animation. Last it picks the next control and the camera flight. The restart
 * flag and the score fields in result are cleared once handled, so the same result is not acted on
 * twice.
 */
#include "ShotEnd.h"

#include "CueControl.h"
#include "ShotFlow.h"

#include <algorithm>
#include <vector>

using corvanta::Ball;

namespace {

constexpr std::uint32_t kRespotPauseMs = 500;
constexpr int kTopPlayersNine = 0;
constexpr int kTopPlayersFifteen = 1;
constexpr int kTournamentEntry = 2;

// Clamps ballCount to 0..balls.size(): a count of 16 with 10 balls gives 10, and a negative count
// gives none.
std::span<Ball> InPlay(std::span<Ball> balls, int ballCount)
{
    return balls.first(std::min(balls.size(), static_cast<std::size_t>(std::max(ballCount, 0))));
}

// The landed end of shot has put the balls on their final spots; show them coming back: the
// cue ball away during the pause, then the re-spotted balls dropping from 3.0.
void ShowRespotDrop(std::span<Ball> inPlay, const corvanta::ShotResult& result, bool sound,
                    ShotEndServices& services)
{
    if (inPlay.empty())
        return;
    std::vector<Ball*> respotted;
    // Capped at the array's capacity; id 0, the cue ball handled on its own below, and ids out of
    // range are skipped.
    const int count = std::min(result.respotCount, corvanta::ShotResult::kRespotCapacity);
    for (int k = 0; k < count; ++k) {
        const int id = result.respot[static_cast<std::size_t>(k)];
        if (id > 0 && static_cast<std::size_t>(id) < inPlay.size())
            respotted.push_back(&inPlay[static_cast<std::size_t>(id)]);
    }
    Ball& cue = inPlay[0];
    // The cue ball stays hidden through the pause and all drop frames, and is shown again only at
    // the end.
    cue.onTable = 0;
    for (Ball* ball : respotted)
        ball->onTable = 0; // still in the pockets while the table waits
    services.RenderAndPresent();
    services.Wait(kRespotPauseMs);
    for (Ball* ball : respotted)
        ball->onTable = 1;
    for (std::size_t k = 0; k < kDropHeights.size(); ++k) {
        for (Ball* ball : respotted)
            ball->position.y = kDropHeights[k];
        // One click per dropped ball, only on the kDropClickFrame frame and only with sound on.
        if (static_cast<int>(k) == kDropClickFrame && sound) {
            for (std::size_t n = 0; n < respotted.size(); ++n)
                services.PlayDropClick();
        }
        // Each drop height is one presented frame.
        services.RenderAndPresent();
    }
    cue.onTable = 1;
}

} // namespace

ShotEndReport FinishShot(corvanta::GameRules& rules, corvanta::TurnFlags& turn,
                         std::span<Ball> balls, const int& ballCount, corvanta::ShotResult& result,
                         const ShotEndSetup& setup, ShotEndServices& services,
                         const platform::Vector3& eye, corvanta::RandomSource& random)
{
    ShotEndReport report;
    const corvanta::EndOfShotReport judged =
        corvanta::EndOfShot(rules, turn, balls, ballCount, result);
    report.judged = judged.outcome;

    if (corvanta::IsGameOver(result.outcome) && setup.sound)
        services.PlayGameOverSound();
    // Handled before the high-score step, so NewGame here runs before result.score is saved.
    if (result.restart) {
        services.ShowRestartNotice();
        services.NewGame();
        result.restart = 0;
    }
    if (result.highScoreKind == kTournamentEntry) {
        services.SaveContestScore(result.score);
        result.score = 0;
        // Setting -1 marks the score as handled.
        result.highScoreKind = -1;
    } else if (result.highScoreKind == kTopPlayersNine ||
               result.highScoreKind == kTopPlayersFifteen) {
        const std::int32_t kind = result.highScoreKind;
        // The list is shown only when the score made it in.
        if (services.InsertTopPlayer(result.score, kind))
            services.ShowTopPlayers(kind);
        result.score = 0;
        result.highScoreKind = -1;
    }
    if (corvanta::IsGameOver(result.outcome)) {
        if (setup.mode == 2 && setup.lobby)
            services.LobbyGameOver(result.outcome);
        services.NewGame();
    }
    if (corvanta::IsFoulOrScratch(result.outcome)) {
        // Ball in hand is reported only after a foul or scratch; otherwise report keeps its
        // default.
        report.ballInHand = judged.ballInHand;
        // ballCount is read at this point, after any NewGame call above.
        if (judged.respotted > 0)
            ShowRespotDrop(InPlay(balls, ballCount), result, setup.sound, services);
    }

    report.outcome = result.outcome;
    report.next = NextControl(setup.mode, turn.two != 0, setup.control);
    // With no balls, a default-constructed Ball gives the flight's starting point.
    const Ball& cueBall = balls.empty() ? Ball{} : balls[0];
    const platform::Vector3 cue(cueBall.position.x, cueBall.position.y, cueBall.position.z);
    report.flight = FlightAfterShot(result.outcome, report.next.control, cue, eye, random);
    return report;
}
