// Stand-in for the mail deck until it is built: the level has no cards, so
// the mail event finds none to deliver.
#pragma once

// The sort of a card drawn from the deck.
#define MAILCARD_NONE 0
#define MAILCARD_CHANCE 1
#define MAILCARD_COMMUNITYCHEST 2

// Whether a triggered card is ready for the level.
bool MailStandIn_GetTriggeredItemForLevel(int nLevel);
// The sort of a random card of the level not used yet with the trigger.
int MailStandIn_GetRandomUnusedCardItemForLevel(int nLevel, int nTrigger);
