// The saved game's record chain: the game and play clocks, every owner's
// record in a fixed order, then the play state's 55-word trailer. Each owner
// is given a bounded cursor; a record that does not fit fails the whole
// write or load.
#pragma once

#include <cstddef>
#include <cstdint>

// The records in chain order.
enum PlayChainRecord
{
    PLAYCHAIN_GAMETIME,
    PLAYCHAIN_PLAYTIME,
    PLAYCHAIN_LEVEL,
    PLAYCHAIN_CHEATS,
    PLAYCHAIN_GAMESTATS,
    PLAYCHAIN_LEVELSTATS,
    PLAYCHAIN_TOWN,
    PLAYCHAIN_PLAYER,
    PLAYCHAIN_MAYOR,
    PLAYCHAIN_FOREMAN,
    PLAYCHAIN_BAR,
    PLAYCHAIN_TOPBAR,
    PLAYCHAIN_EVENTS,
    PLAYCHAIN_GOALS,
    PLAYCHAIN_TALK,
    PLAYCHAIN_TIPS,
    PLAYCHAIN_SIGNS,
    PLAYCHAIN_AMBIENT,
    PLAYCHAIN_MAIL,
    PLAYCHAIN_RADIUS,
    PLAYCHAIN_HOUSEIMAGES,
    PLAYCHAIN_TRAILER,
    PLAYCHAIN_NUM_RECORDS
};

#define PLAYCHAIN_TRAILER_WORDS 55
#define PLAYCHAIN_TRAILER_SIZE (4 * PLAYCHAIN_TRAILER_WORDS)

// The record's owner as "town", "bar", "trailer" ...
const char* PlayChain_RecordName(int nRecord);
// The trailer's word n (1 to 55) as "g_nLevel", "m_nSubState" ...
const char* PlayChain_TrailerWordName(int nWord);

// What a load saw: each record read so far with its offset and size, the
// trailer's words once read, and where and why it stopped.
struct PlayChainReport
{
    int nRecords = 0; // records read whole
    size_t anOffset[PLAYCHAIN_NUM_RECORDS] = {};
    size_t anSize[PLAYCHAIN_NUM_RECORDS] = {};
    bool bTrailer = false;
    uint32_t adwTrailer[PLAYCHAIN_TRAILER_WORDS] = {};
    int nFailed = -1; // the record that stopped the load; -1 none
    char szWhy[160] = "";
};

// The sub-states a saved game may hold: 1, 2 and 5 to 14.
bool PlayChain_IsSavedSubState(int n);

// Tools and tests: the last refusal of a write or load ("" none).
const char* PlayChain_LastError();
