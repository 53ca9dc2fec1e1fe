// The saved game's record chain: writing it into a scratch copy that
// replaces the snapshot only whole, reading it back owner by owner within
// the snapshot's length, the trailer's checks, and the quiet moments at
// which the snapshot is refreshed.
#include "game/play/PlayChain.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsValues.h"
#include "game/play/AmbientMgr.h"
#include "game/core/CheatMgr.h"
#include "game/core/GameMgr.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/play/MailMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/presentation/ValueMeter.h"
#include "game/talk/TipMgr.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownRecord.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/PlatBytes.h"

namespace
{

// Indexed by PlayChainRecord, so the entries must stay in enum order: PLAYCHAIN_TOWN is 6 and
// finds "town" here. A missing entry would still compile and leave a null pointer at the end,
// which Save and Load would then print with %s.
const char* const kRecordNames[PLAYCHAIN_NUM_RECORDS] = {
    "gametime", "playtime", "level", "cheats", "gamestats",   "levelstats", "town", "player",
    "mayor",    "foreman",  "bar",   "topbar", "events",      "goals",      "talk", "tips",
    "signs",    "ambient",  "mail",  "radius", "houseimages", "trailer"};

// Entry i names trailer word i + 1, in the order Save lays the words down: 19 head words, 16 words
// of GUID and 20 tail words, 55 together. A change to the layout has to be made here, in Save's
// two arrays, in the TW_ numbers and in Load's indexes alike.
const char* const kTrailerNames[PLAYCHAIN_TRAILER_WORDS] = {"g_nLevel",
                                                            "g_nScore",
                                                            "g_nTurns",
                                                            "g_nStartLevel",
                                                            "g_nMulti",
                                                            "g_dwLastTipTime",
                                                            "g_bCheater",
                                                            "g_bDevMode",
                                                            "g_bGameOver",
                                                            "g_bGameActive",
                                                            "g_bLeftClick",
                                                            "g_bRightClick",
                                                            "g_bKeyDown",
                                                            "g_bLevelDone",
                                                            "ignore click time left",
                                                            "g_bMorePowerups",
                                                            "g_bDoTravelScreen",
                                                            "g_int64GameStartTime low",
                                                            "g_int64GameStartTime high",
                                                            "g_sGameGuid 1",
                                                            "g_sGameGuid 2",
                                                            "g_sGameGuid 3",
                                                            "g_sGameGuid 4",
                                                            "g_sGameGuid 5",
                                                            "g_sGameGuid 6",
                                                            "g_sGameGuid 7",
                                                            "g_sGameGuid 8",
                                                            "g_sGameGuid 9",
                                                            "g_sGameGuid 10",
                                                            "g_sGameGuid 11",
                                                            "g_sGameGuid 12",
                                                            "g_sGameGuid 13",
                                                            "g_sGameGuid 14",
                                                            "g_sGameGuid 15",
                                                            "g_sGameGuid 16",
                                                            "g_dwLevelTimer",
                                                            "g_dwLevelTime",
                                                            "music track",
                                                            "g_nAppeal",
                                                            "unused",
                                                            "g_bHaveLightning",
                                                            "m_nSubState",
                                                            "m_dwSubStateTime",
                                                            "m_nDelaySubState",
                                                            "m_dwDelaySubStateTime",
                                                            "m_nDelayCommand",
                                                            "m_dwDelayCommandTime",
                                                            "m_nClickSubState",
                                                            "m_nClickCommand",
                                                            "m_nClickCommandParam",
                                                            "m_dwTipRequestTime",
                                                            "m_nTipRequestID",
                                                            "m_nTipRequestDir",
                                                            "m_nTipRequestX",
                                                            "m_nTipRequestY"};

// The trailer's word numbers (1-based) the code reads by name.
enum
{
    // Nineteen words come before the GUID, so it begins 76 bytes into the trailer. Load subtracts
    // 1 from a TW_ number before indexing with it: TW_SUBSTATE, 42, is w[41].
    TW_GUID = 20,
    TW_SUBSTATE = 42,
    TW_DELAYSUBSTATE = 44,
    TW_DELAYCOMMAND = 46,
};

// Shared by Save and Load: a refusal that reaches SetError replaces the text, and a completed
// write or load empties it.
char s_szLastError[160] = "";

// The attribute lets the compiler check the arguments against the format as it does for printf. It
// needs a declaration of its own because GCC does not accept it in this position on a definition.
void SetError(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
void SetError(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    // A longer message is cut to 159 characters and still ends in a zero.
    std::vsnprintf(s_szLastError, sizeof(s_szLastError), pFormat, args);
    va_end(args);
}

// The write goes to scratch first: an owner that starts within the limit
// writes at most one record past it, and every record is far below the
// slack.
const size_t kScratchSize = 2 * SAVEFILE_SIZE;
// Static, so two writes must not overlap in time. Save refuses a limit above SAVEFILE_SIZE, which
// leaves at least another SAVEFILE_SIZE bytes behind the limit for the record that crosses it.
unsigned char s_aScratch[kScratchSize];

// Fixed record sizes of the owners whose readers take no end; 0 for the
// owners that are given their end.
size_t FixedSize(int n)
{
    // LoadOwner compares these sizes with what is left before it calls a reader that has no end of
    // its own. If such an owner's record grows, its size constant must grow with it, or the check
    // lets the reader run past the snapshot.
    switch (n)
    {
    case PLAYCHAIN_GAMETIME:
    case PLAYCHAIN_PLAYTIME: return 4;
    case PLAYCHAIN_CHEATS: return CHEAT_RECORD_SIZE;
    case PLAYCHAIN_GAMESTATS:
    case PLAYCHAIN_LEVELSTATS: return GAMESTATS_RECORD_SIZE;
    case PLAYCHAIN_TOWN: return MAPMGR_RECORD_SIZE;
    case PLAYCHAIN_PLAYER: return PLAYER_RECORD_SIZE;
    case PLAYCHAIN_EVENTS: return EVENTMGR_RECORD_SIZE;
    case PLAYCHAIN_AMBIENT: return AMBIENT_RECORD_SIZE;
    case PLAYCHAIN_HOUSEIMAGES: return HOUSEIMAGE_RECORD_SIZE;
    case PLAYCHAIN_TRAILER: return PLAYCHAIN_TRAILER_SIZE;
    default: return 0;
    }
}

// The owners that implement CPlayRecord and take the end pointer both when writing and when
// reading. A nullptr for the others is no error: it sends SaveOwner and LoadOwner on to their own
// switches.
CPlayRecord* NeighbourRecord(int n)
{
    switch (n)
    {
    case PLAYCHAIN_MAYOR: return &PlayMayor();
    case PLAYCHAIN_FOREMAN: return &PlayForeman();
    case PLAYCHAIN_BAR: return &PlayBar();
    case PLAYCHAIN_TOPBAR: return &PlayTopBar();
    case PLAYCHAIN_TALK: return &PlayTalk();
    case PLAYCHAIN_TIPS: return &PlayTips();
    case PLAYCHAIN_SIGNS: return &PlaySigns();
    case PLAYCHAIN_RADIUS: return &PlayRadius();
    default: return nullptr;
    }
}

// Words are stored little-endian whatever the machine, and LoadOwner and Load read them back with
// GetLe32. The caller must have 4 bytes free at p.
unsigned char* PutWord(unsigned char* p, uint32_t w)
{
    plat::SetLe32(p, w);
    return p + 4;
}

// One owner's writer (the trailer is the play state's).
unsigned char* SaveOwner(int n, unsigned char* p, unsigned char* pEnd)
{
    if (CPlayRecord* pRec = NeighbourRecord(n))
        return pRec->SaveRecord(p, pEnd);
    // These writers are not told where the limit is, so one may write beyond pEnd. That is why
    // they work in the scratch buffer, with Save comparing the returned cursor with the limit
    // after each record.
    switch (n)
    {
    case PLAYCHAIN_GAMETIME: return PutWord(p, g_dwGameTime);
    case PLAYCHAIN_PLAYTIME: return PutWord(p, g_dwPlayTime);
    case PLAYCHAIN_LEVEL: return g_LevelMgr.Save(p);
    case PLAYCHAIN_CHEATS: return g_CheatMgr.Save(p);
    case PLAYCHAIN_GAMESTATS: return g_GameStats.Save(p);
    case PLAYCHAIN_LEVELSTATS: return g_LevelStats.Save(p);
    case PLAYCHAIN_TOWN: return g_MapMgr.Save(p);
    case PLAYCHAIN_PLAYER: return g_Player.Save(p);
    case PLAYCHAIN_EVENTS: return g_EventMgr.Save(p);
    case PLAYCHAIN_GOALS: return g_GoalMgr.Save(p);
    case PLAYCHAIN_AMBIENT: return g_AmbientMgr.Save(p);
    case PLAYCHAIN_MAIL: return g_MailMgr.Save(p);
    case PLAYCHAIN_HOUSEIMAGES: return g_HouseImageMgr.Save(p);
    // The trailer and an unknown number end here, and Save reports a nullptr as a record that does
    // not fit. A new record therefore needs a case both here and in LoadOwner, or an entry in
    // NeighbourRecord.
    default: return nullptr;
    }
}

// One owner's reader, never past pEnd.
const unsigned char* LoadOwner(int n, const unsigned char* p, const unsigned char* pEnd)
{
    if (CPlayRecord* pRec = NeighbourRecord(n))
        return pRec->LoadRecord(p, pEnd);
    const size_t nFixed = FixedSize(n);
    // The subtraction is cast to an unsigned type, so p must not be beyond pEnd; Load makes sure
    // of it by checking each returned cursor before passing it on. With 3 bytes left, a clock's 4
    // do not fit and nothing is read.
    if (nFixed && (size_t)(pEnd - p) < nFixed)
        return nullptr;
    switch (n)
    {
    case PLAYCHAIN_GAMETIME: g_dwGameTime = plat::GetLe32(p); return p + 4;
    case PLAYCHAIN_PLAYTIME: g_dwPlayTime = plat::GetLe32(p); return p + 4;
    // This reader takes the number of bytes left, where the goals and the mail take the end
    // pointer.
    case PLAYCHAIN_LEVEL: return g_LevelMgr.Load(p, (size_t)(pEnd - p));
    case PLAYCHAIN_CHEATS: return g_CheatMgr.Load(p);
    case PLAYCHAIN_GAMESTATS: return g_GameStats.Load(p);
    case PLAYCHAIN_LEVELSTATS: return g_LevelStats.Load(p);
    case PLAYCHAIN_TOWN: return g_MapMgr.Load(p);
    case PLAYCHAIN_PLAYER: return g_Player.Load(p);
    case PLAYCHAIN_EVENTS: return g_EventMgr.Load(p);
    case PLAYCHAIN_GOALS: return g_GoalMgr.Load(p, pEnd);
    // The cast is needed because this reader's parameter is not const; p still points into the
    // caller's snapshot.
    case PLAYCHAIN_AMBIENT: return g_AmbientMgr.Load(const_cast<unsigned char*>(p));
    case PLAYCHAIN_MAIL: return g_MailMgr.Load(p, pEnd);
    case PLAYCHAIN_HOUSEIMAGES: return g_HouseImageMgr.Load(p);
    default: return nullptr;
    }
}

// True when a snapshot may be taken now. Strict callers also wait until no coin sprite is left;
// the other conditions hold for both kinds of caller.
bool QuietMoment(bool bStrict)
{
    if (bStrict && Utils_ExistSpriteID(PLAY_COIN_SPRITE_ID))
        return false;
    // A tutorial's arrow marks a step that a resume must show again. Elsewhere
    // an arrow may stay until the next click, and holding the snapshot back
    // for it loses what the player did meanwhile.
    if (Play_IsTutorialLevel() && Utils_ExistSpriteID(TIPARROW_SPRITE_ID))
        return false;
    // An active sign, an explosion or a plot's vehicle holds the snapshot back whether or not
    // bStrict is set.
    return !PlaySigns().IsSignActive() && !Utils_ExistSpriteID(PLAY_EXPLOSION_SPRITE_ID) &&
           !Utils_ExistSpriteID(PLOT_VEHICLE_SPRITE_ID);
}

} // namespace

const char* PlayChain_RecordName(int nRecord)
{
    return nRecord >= 0 && nRecord < PLAYCHAIN_NUM_RECORDS ? kRecordNames[nRecord] : "?";
}

// Words count from 1, so 42 reads entry 41, "m_nSubState"; 0 and 56 give "?".
const char* PlayChain_TrailerWordName(int nWord)
{
    return nWord >= 1 && nWord <= PLAYCHAIN_TRAILER_WORDS ? kTrailerNames[nWord - 1] : "?";
}

// The second test is a range over the enum's order, so a sub-state inserted between
// PLAYSUB_LEVEL_PREPASS and PLAYSUB_OVER_FINAL becomes acceptable in a save without any change
// here. Load applies this to the current sub-state and to the scheduled one.
bool PlayChain_IsSavedSubState(int n)
{
    return n == PLAYSUB_RESET || n == PLAYSUB_PLAY ||
           (n >= PLAYSUB_LEVEL_PREPASS && n <= PLAYSUB_OVER_FINAL);
}

const char* PlayChain_LastError()
{
    return s_szLastError;
}

// Builds the chain in s_aScratch and returns the position just after the copy in p, or nullptr
// with the caller's bytes untouched. The owners write first in enum order and the trailer comes
// last, since it has no writer in SaveOwner.
unsigned char* CPlayState::Save(unsigned char* p, unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p)
        return nullptr;
    const size_t nLimit = (size_t)(pEnd - p);
    // A larger limit would eat into the slack behind pLimit that the writers without an end rely
    // on.
    if (nLimit > SAVEFILE_SIZE)
        return nullptr;
    unsigned char* const pBase = s_aScratch;
    unsigned char* const pLimit = pBase + nLimit;
    unsigned char* q = pBase;
    for (int n = 0; n < PLAYCHAIN_TRAILER; n++)
    {
        q = SaveOwner(n, q, pLimit);
        if (!q || q > pLimit)
        {
            SetError("record %s does not fit in %zu bytes", kRecordNames[n], nLimit);
            Utils_LogTrace("CPlayState::Save() - %s\n", s_szLastError);
            return nullptr;
        }
    }
    // The trailer's size is known, so it is checked once, before its first word, and the PutWord
    // calls below need no checks of their own. The loop has already made sure that q is not beyond
    // pLimit.
    if ((size_t)(pLimit - q) < PLAYCHAIN_TRAILER_SIZE)
    {
        SetError("record trailer does not fit in %zu bytes", nLimit);
        Utils_LogTrace("CPlayState::Save() - %s\n", s_szLastError);
        return nullptr;
    }
    // The ignore time as what is left of it.
    const DWORD dwIgnoreLeft = Utils_IsIgnoringClicks() ? g_dwIgnoreClickTime - GetTickCount() : 0;
    // Made unsigned before it is split, so the shift brings in zeros. A start time of 0x123456789
    // is stored as 0x23456789 and then 1, and Load joins the two again in that order.
    const uint64_t qwStart = (uint64_t)g_PlaySession.int64GameStartTime;
    // Words 1 to 19. Word 1 is the chosen level, which PLAYCMD_TRAVEL and the tutorial skip change
    // just before they ask for a snapshot. The signed values need their casts because a braced
    // list does not accept a narrowing conversion from int.
    const uint32_t aHead[] = {(uint32_t)g_Level.Chosen.nLevel,
                              (uint32_t)g_PlaySession.nScore,
                              (uint32_t)g_nTurns,
                              (uint32_t)g_Level.nStartLevel,
                              (uint32_t)g_PlaySession.nMulti,
                              g_PlayScreen.dwLastTipTime,
                              g_PlaySession.bCheater,
                              g_bDevMode,
                              g_PlaySession.bGameOver,
                              g_bGameActive,
                              g_FrameInput.bLeftClick,
                              g_FrameInput.bRightClick,
                              g_FrameInput.bKeyDown,
                              g_LevelInPlay.bLevelDone,
                              dwIgnoreLeft,
                              g_PlaySession.bMorePowerups,
                              g_PlaySession.bDoTravelScreen,
                              (uint32_t)qwStart,
                              (uint32_t)(qwStart >> 32)};
    for (uint32_t w : aHead)
        q = PutWord(q, w);
    // Copied as raw bytes, not through PutWord, as it is text. The array must fill exactly 16
    // words, 64 bytes; with another size the words of aTail would miss the places where Load looks
    // for them.
    std::memcpy(q, g_PlaySession.sGameGuid, sizeof(g_PlaySession.sGameGuid));
    q += sizeof(g_PlaySession.sGameGuid);
    // Words 36 to 55. The zero keeps word 40 in place so that the numbers after it do not move;
    // Load takes neither that word nor the music track in word 38 back into the game.
    const uint32_t aTail[] = {g_LevelInPlay.dwLevelTimer,
                              g_LevelInPlay.dwLevelTime,
                              (uint32_t)Sounds_GetInternalMusicTrackIndex(),
                              (uint32_t)g_LevelInPlay.nAppeal,
                              0,
                              g_LevelInPlay.bHaveLightning,
                              (uint32_t)m_nSubState,
                              m_dwSubStateTime,
                              (uint32_t)m_nDelaySubState,
                              m_dwDelaySubStateTime,
                              (uint32_t)m_nDelayCommand,
                              m_dwDelayCommandTime,
                              (uint32_t)m_nClickSubState,
                              (uint32_t)m_nClickCommand,
                              (uint32_t)m_nClickCommandParam,
                              m_dwTipRequestTime,
                              (uint32_t)m_nTipRequestID,
                              (uint32_t)m_nTipRequestDir,
                              (uint32_t)m_nTipRequestX,
                              (uint32_t)m_nTipRequestY};
    for (uint32_t w : aTail)
        q = PutWord(q, w);
    const size_t nSize = (size_t)(q - pBase);
    std::memcpy(p, pBase, nSize);
    s_szLastError[0] = 0;
    return p + nSize;
}

// Reads the records in the order Save wrote them, each directly into its live owner, so a refusal
// half-way leaves the clocks and other earlier records already replaced. The trailer is different:
// its words go to the report first and reach the game after every check has passed.
const unsigned char* CPlayState::Load(const unsigned char* p, const unsigned char* pEnd,
                                      PlayChainReport* pReport)
{
    PlayChainReport local;
    PlayChainReport& rep = pReport ? *pReport : local;
    // Resets a report the caller may be using again, so sizes and a reason from an earlier load
    // cannot be mistaken for this one's.
    rep = PlayChainReport();
    if (!p || !pEnd || pEnd < p)
    {
        SetError("no snapshot");
        // Names the first record although none was tried, because -1 would say that nothing
        // failed.
        rep.nFailed = 0;
        std::snprintf(rep.szWhy, sizeof(rep.szWhy), "%s", s_szLastError);
        return nullptr;
    }
    // Fills the report, the error text and the log, and returns nullptr so that a check can end
    // with "return Fail(...)". For the five town records, a reason left by the town's own reader
    // replaces the general one. anOffset[n] must be set before the call, as the message prints it.
    auto Fail = [&](int n, const char* pWhy)
    {
        rep.nFailed = n;
        if (n == PLAYCHAIN_TOWN || n == PLAYCHAIN_PLAYER || n == PLAYCHAIN_GAMESTATS ||
            n == PLAYCHAIN_LEVELSTATS || n == PLAYCHAIN_EVENTS)
        {
            if (Town_GetLoadError()[0])
                pWhy = Town_GetLoadError();
        }
        SetError("record %s at %zu: %s", kRecordNames[n], rep.anOffset[n], pWhy);
        std::snprintf(rep.szWhy, sizeof(rep.szWhy), "%s", s_szLastError);
        Utils_LogTrace("CPlayState::Load() - %s\n", s_szLastError);
        return nullptr;
    };
    // Without this, a reason left from an earlier load could be given for a failure in this one.
    Town_ClearLoadError();
    const unsigned char* q = p;
    for (int n = 0; n < PLAYCHAIN_TRAILER; n++)
    {
        rep.anOffset[n] = (size_t)(q - p);
        // The talk must be set up for the loaded level before its record is read into it. The
        // level record comes earlier in the chain, so track, level, hood and person are known by
        // now.
        if (n == PLAYCHAIN_TALK)
            PlayTalk().Init(g_Level.Loaded.nTrack, g_Level.Loaded.nLevel, g_LevelMgr.GetHoodID(),
                            g_LevelMgr.GetPersonID());
        const unsigned char* r = LoadOwner(n, q, pEnd);
        // A cursor that went backwards is refused too; the size computed below would wrap to a
        // huge number.
        if (!r || r < q || r > pEnd)
            return Fail(n, r ? "runs past the snapshot" : "refused");
        if (n == PLAYCHAIN_LEVEL)
        {
            // A snapshot of another track or mode stops here, before the records after the level
            // are read.
            if (g_Level.Loaded.nTrack != g_Level.Chosen.nTrack ||
                g_Level.Loaded.nMode != g_Level.Chosen.nMode)
                return Fail(n, "track or mode is not the save file's");
            // Later records read the level.
            g_Level.Chosen.nLevel = g_Level.Loaded.nLevel;
        }
        // Counted after the checks, so when the town, record 6, is refused, nRecords is 6 and
        // nFailed is 6: records 0 to 5 were read whole.
        rep.anSize[n] = (size_t)(r - q);
        rep.nRecords = n + 1;
        q = r;
    }
    rep.anOffset[PLAYCHAIN_TRAILER] = (size_t)(q - p);
    if ((size_t)(pEnd - q) < PLAYCHAIN_TRAILER_SIZE)
        return Fail(PLAYCHAIN_TRAILER, "runs past the snapshot");
    // Decoded straight into the report, so the words can be looked at even when a check below
    // refuses them. bTrailer says that they were read, not that they were accepted.
    uint32_t* const w = rep.adwTrailer;
    for (int i = 0; i < PLAYCHAIN_TRAILER_WORDS; i++)
        w[i] = plat::GetLe32(q + 4 * i);
    rep.bTrailer = true;
    // Checks before anything of the trailer is taken.
    const unsigned char* const pGuid = q + 4 * (TW_GUID - 1);
    const int nSub = (int)w[TW_SUBSTATE - 1];
    const int nDelaySub = (int)w[TW_DELAYSUBSTATE - 1];
    const bool bTravel = w[17 - 1] != 0;
    // The GUID is text in a fixed array; without a zero byte inside it, a string function would
    // read on into whatever follows.
    if (!std::memchr(pGuid, 0, sizeof(g_PlaySession.sGameGuid)))
        return Fail(PLAYCHAIN_TRAILER, "the game's GUID has no end");
    // PLAYSUB_NONE passes in one case alone: a career game whose travel flag, word 17, is set. The
    // mode tested is the one the level record was already matched against.
    if (!PlayChain_IsSavedSubState(nSub) &&
        !(nSub == PLAYSUB_NONE && bTravel && g_Level.Chosen.nMode == LEVELMODE_CAREER))
        return Fail(PLAYCHAIN_TRAILER, "the sub-state is not one a game is saved in");
    if (nDelaySub != PLAYSUB_NONE && !PlayChain_IsSavedSubState(nDelaySub))
        return Fail(PLAYCHAIN_TRAILER, "the scheduled sub-state is not one a game is saved in");
    // Since a snapshot with a scheduled command is refused, m_nDelayCommand can simply be set to 0
    // below.
    if (w[TW_DELAYCOMMAND - 1] != 0)
        return Fail(PLAYCHAIN_TRAILER, "a command is scheduled");
    // The session words.
    g_Level.Chosen.nLevel = (int)w[0];
    g_PlaySession.nScore = (int)w[1];
    g_nTurns = (int)w[2];
    g_Level.nStartLevel = (int)w[3];
    g_PlaySession.nMulti = (int)w[4];
    g_PlayScreen.dwLastTipTime = w[5];
    g_PlaySession.bCheater = w[6] != 0;
    g_bDevMode = w[7] != 0;
    g_PlaySession.bGameOver = w[8] != 0;
    g_bGameActive = w[9] != 0;
    g_FrameInput.bLeftClick = w[10] != 0;
    g_FrameInput.bRightClick = w[11] != 0;
    g_FrameInput.bKeyDown = w[12] != 0;
    g_LevelInPlay.bLevelDone = w[13] != 0;
    // The tick count starts anew with the machine, so the time left is added to the present one:
    // 300 saved, loaded at tick 50000, ends at 50300. 0 stays 0, meaning that no clicks are
    // ignored.
    g_dwIgnoreClickTime = w[14] ? GetTickCount() + w[14] : 0;
    g_PlaySession.bMorePowerups = w[15] != 0;
    g_PlaySession.bDoTravelScreen = bTravel;
    g_PlaySession.int64GameStartTime = (int64_t)((uint64_t)w[17] | ((uint64_t)w[18] << 32));
    std::memcpy(g_PlaySession.sGameGuid, pGuid, sizeof(g_PlaySession.sGameGuid));
    g_LevelInPlay.dwLevelTimer = w[35];
    g_LevelInPlay.dwLevelTime = w[36];
    g_LevelInPlay.nAppeal = (int)w[38];
    g_LevelInPlay.bHaveLightning = w[40] != 0;
    // Assigned directly, not through SetSubState: the saved time that belongs to the sub-state
    // follows in the next line. g_nPlaySubState is a second copy that has to be set as well, which
    // happens further down.
    m_nSubState = nSub;
    m_dwSubStateTime = w[42];
    m_nDelaySubState = nDelaySub;
    m_dwDelaySubStateTime = w[44];
    m_nDelayCommand = 0;
    m_dwDelayCommandTime = w[46];
    m_nClickSubState = (int)w[47];
    m_nClickCommand = (int)w[48];
    m_nClickCommandParam = (int)w[49];
    // Taken as it stands, because UpdatePopupTip compares it with g_dwGameTime, which the first
    // record restored. A tip due at 12000 in a game saved at 11800 still has 200 to wait.
    m_dwTipRequestTime = w[50];
    m_nTipRequestID = (int)w[51];
    m_nTipRequestDir = (int)w[52];
    m_nTipRequestX = (int)w[53];
    m_nTipRequestY = (int)w[54];
    rep.anSize[PLAYCHAIN_TRAILER] = PLAYCHAIN_TRAILER_SIZE;
    rep.nRecords = PLAYCHAIN_NUM_RECORDS;
    // The sub-state and the level's sign pictures.
    g_nPlaySubState = m_nSubState;
    if (CImageMgr* pImages = Utils_KelImageMgr())
    {
        // The goal signs are chosen by the loaded level and the gift signs by its city, so both
        // need the level record. Without an image manager they are skipped and the load still
        // succeeds.
        pImages->LoadImage("GAME_SIGNS_GOALS", g_Level.Loaded.nLevel, &g_RezMgr,
                           "GAME_IMAGES_SIGNS_GOALS");
        pImages->LoadImage("GAME_SIGNS_GIFTS", g_LevelMgr.GetCityID(), &g_RezMgr,
                           "GAME_IMAGES_SIGNS_GIFTS");
    }
    // The GUI and saving resume.
    GetVekGui()->Update();
    // Set at the very end, so a refused load does not switch saving on.
    g_PlaySession.bOkToSave = true;
    s_szLastError[0] = 0;
    return q + PLAYCHAIN_TRAILER_SIZE;
}

// Returns false when the moment is unsuitable, and no new snapshot is asked for then; a caller can
// simply try again later.
bool CPlayState::UpdateSaveGameData(bool bStrict)
{
    PlayTrace("snapshot%s", bStrict ? " quiet" : " test");
    if (m_nSubState != PLAYSUB_PLAY || !QuietMoment(bStrict))
        return false;
    return g_GameMgr.SaveGameDataToMemory();
}

// Takes the snapshot without looking at the sub-state or at what is on the screen. It is for
// moments when the level or the travel flag has just been changed and must be recorded before the
// game moves on, as in PLAYCMD_TRAVEL, the tutorial skip and the quit to the map.
bool CPlayState::UpdateSaveGameDataSpecial()
{
    PlayTrace("snapshot");
    return g_GameMgr.SaveGameDataToMemory();
}
