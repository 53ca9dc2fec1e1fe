// tvtool goals: what its commands share.
#pragma once

#include <vector>

namespace tvtool
{
class Args;
}

// Reads information files of texts into the global store, in order (the
// first text of a key wins); false after saying which one failed.
bool GoalsTool_LoadTexts(const tvtool::Args& a, const std::vector<const char*>& texts);

// The goals as a level start sets them up: the level's four entries in
// order, then in career play the trigger goals of the file given or of the
// archive's level file.
void GoalsTool_SetUpGoals(const char* pFile);
