// The local high-score table of a mode and level, and the name entered.
#include <gtest/gtest.h>

#include "game/core/HighScoreMgr.h"
#include "game/net/UtilsScores.h"

TEST(HighScoreGlobals, ForMode)
{
    EXPECT_EQ(Utils_GetScoresForMode(0, 0), nullptr);
    EXPECT_EQ(Utils_GetScoresForMode(0, 9), nullptr);
    EXPECT_EQ(Utils_GetScoresForMode(1, 3), &g_aryHighScoresLocal[2]);
    EXPECT_EQ(Utils_GetScoresIndexForMode(1, 3), 2);
    EXPECT_FALSE(Utils_AddScoreName("", false));
}
