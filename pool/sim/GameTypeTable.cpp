/*
 * Builds the rules object of every game type once, in code order, and hands each one out by
 * clamped type.
 */
#include "GameTypeTable.h"

#include "BlackjackRules.h"
#include "EightBallRules.h"
#include "FifteenBallRules.h"
#include "NineBallRules.h"
#include "RotationRules.h"
#include "StraightRules.h"
#include "TarvoContestRules.h"
#include "TarvoPoolRules.h"
#include "ThreeBallRules.h"

#include <algorithm>
#include <utility>

namespace corvanta {

GameTypeTable::GameTypeTable()
{
    // The contest rules are created first so a typed pointer can be kept before ownership moves
    // into the array. That pointer stays valid as long as the table lives.
    auto contest = std::make_unique<TarvoContestRules>();
    contest_ = contest.get();
    // This order must match the codes in kGameTypes: index 2 is the contest rules and index 5 is
    // eight-ball.
    rules_ = {
        std::make_unique<TarvoNineRules>(),
        std::make_unique<TarvoFifteenRules>(),
        std::move(contest),
        std::make_unique<ThreeBallRules>(),
        std::make_unique<StraightRules>(),
        std::make_unique<EightBallRules>(),
        std::make_unique<FifteenBallRules>(),
        std::make_unique<NineBallRules>(),
        std::make_unique<RotationRules>(),
        std::make_unique<TenBallRules>(),
        std::make_unique<BlackjackRules>(),
    };
}

GameTypeTable::~GameTypeTable() = default;

int GameTypeTable::ClampType(int type)
{
    // Out-of-range types map to the nearest end, so -1 gives 0 and 12 gives 10.
    return std::clamp(type, 0, kGameTypeCount - 1);
}

GameRules& GameTypeTable::rulesFor(int type)
{
    return *rules_[static_cast<std::size_t>(ClampType(type))];
}

} // namespace corvanta
