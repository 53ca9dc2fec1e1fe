/*
 * Answers both questions with fixed values: no triggered card, no random card.
 */
#include "game/town/MailStandIn.h"

bool MailStandIn_GetTriggeredItemForLevel(int nLevel)
{
    return false;
}

int MailStandIn_GetRandomUnusedCardItemForLevel(int nLevel, int nTrigger)
{
    return MAILCARD_NONE;
}
