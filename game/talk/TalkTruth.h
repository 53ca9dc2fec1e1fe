// When an advisor's line is true: each line that asks for an action or
// states what is happening names the condition that must hold as it is
// said (a lot for sale, a building the player can start, the tool it
// names owned, the rent bar running). The hint rules hold a line back
// while its condition is false; the headless runs check every line said.
#pragma once

struct TalkTruth
{
    const char* pTopic;
    const char* pWhen; // the condition, as a check reports it
    bool (*pfnHolds)();
};

// The topic's row; null for a line true whenever it is said.
const TalkTruth* TalkTruth_Find(const char* pTopic);
// Whether the topic's line is true now (a topic without a row: true);
// ppWhen: the condition that failed.
bool TalkTruth_Holds(const char* pTopic, const char** ppWhen = nullptr);
