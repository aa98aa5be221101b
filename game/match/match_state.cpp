/*
 * Puts the match counters in the shared MyConstants back to their starting values and picks the
 * opponent name to show.
 */
#include "game/match/match_state.h"

#include "game/core/my_constants.h"

namespace game::match {

void ResetMatchState() {
    MyConstants::opponentScore_Multiplayer = 0;
    MyConstants::usedBall_Multiplayer = 0;
    MyConstants::playerScore_Multiplayer = 0;
    MyConstants::RsteUsOngameStart = false;
    // The player opens each match.
    MyConstants::isPlayerTurn = true;
    MyConstants::opponentProgressLevelCounter_Multiplayer = 0;
    MyConstants::totalTargets_Multiplayer = 0;
    MyConstants::achievedTargets_Multiplayer = 0;
    MyConstants::playerProgressLevelCounter_Multiplayer = 0;
}

// The literal text "null" counts as no name, just like an empty string.
std::string OpponentDisplayName() {
    const std::string& name = MyConstants::opponentName_Multiplayer;
    return name.empty() || name == "null" ? std::string("COMPUTER") : name;
}

}  // namespace game::match
