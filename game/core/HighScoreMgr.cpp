/*
 * Keeps ranked tables of finished games, stores them in the settings store and exchanges them with
 * a score server. A table holds an array of entries, sorted again after an insertion so that the
 * last is the worst, and two network clients, which also read and write the stored form. Init must
 * come before loading, saving or exchanging, because it sets the clients up. A finished game
 * enters through HighScore_EnterGame. An exchange starts with a Begin call and moves on only
 * through repeated CommUpdate calls, until it ends or CommCancel drops it.
 */
#include "game/core/HighScoreMgr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "lib/VekNet/VekNetScores.h"
#include "lib/VekNet/VekServerPost.h"
#include "lib/VekRandom/VekTime.h"
#include "platform/PlatPrefs.h"

namespace
{

const char kServletPath[] = "/VekLeaderBoard1Servlet/VekLeaderBoard1Servlet";
const char kSection[] = "Scores";

// Copies what fits and ends it with a zero: "abcdef" into 4 bytes gives "abc". A null source gives
// an empty text. nSize must be at least 1, since nSize - 1 would wrap round at 0.
void CopyCut(char* pDest, size_t nSize, const char* pSrc)
{
    size_t n = pSrc ? strnlen(pSrc, nSize - 1) : 0;
    // memcpy may not be given a null source, even for no bytes.
    if (n)
        std::memcpy(pDest, pSrc, n);
    pDest[n] = 0;
}

// A client set up for a table: the one kept from the table's last Term when
// there is one (its buffers are megabytes), else a new one; null when it does
// not initialise.
CVekNetScores* NewClient(CVekNetScores*& pKept)
{
    // Ownership leaves the kept slot before Init is tried, so the delete on failure cannot leave
    // the slot pointing at a freed client.
    CVekNetScores* p = pKept ? pKept : new CVekNetScores;
    pKept = nullptr;
    if (p->Init(&g_VekServerPost, g_Config.sHighScoreServerBase, kServletPath, "tvr5",
                g_Config.sVersionStringWithTimeStamp, g_Config.sLanguage, g_Config.sRegion, 0,
                g_Config.sPartnerID, g_Config.sChannelID))
        return p;
    delete p;
    return nullptr;
}

bool IsMaker(const CHighScoreEntry& e)
{
    // Case is ignored. An entry under this name stays in the table but is neither posted nor
    // counted as posted.
    return _stricmp(e.GetName(), HIGHSCORE_MAKER_NAME) == 0;
}

// Still within a day of its game's end (signed).
bool WithinDay(const CHighScoreEntry& e, int64_t nNow)
{
    return e.GetGameEnd() + HIGHSCORE_ONE_DAY >= nNow;
}

// A client's poll that ended badly.
bool IsFailure(int nResult)
{
    // Not being in progress is no failure: in a put, a board with nothing to post never starts its
    // client.
    return nResult != VekNetScores_Working && nResult != VekNetScores_Done &&
           nResult != VekNetScores_NotInProgress;
}

} // namespace

void HighScore_CutUtf8(char* pText, int nMax)
{
    if ((int)std::strlen(pText) <= nMax)
        return;
    // The first byte left out must not continue a kept character.
    int nCut = nMax;
    // A byte of the form 10xxxxxx continues a UTF-8 character. With "aé" (61 C3 A9) and nMax 2,
    // byte 2 is A9, so the cut steps back to byte 1, which is C3 and starts a character; "a" is
    // left.
    while (nCut > 0 && ((unsigned char)pText[nCut] & 0xC0) == 0x80)
        --nCut;
    pText[nCut] = 0;
}

// ---- Entries ------------------------------------------------------------------

CHighScoreEntry::CHighScoreEntry()
{
    // The tag that IsSame and AddEntry test before they cast a base pointer to this class. Clear
    // and both Inits leave it alone.
    m_nType = 1;
    Clear();
}

CHighScoreEntry::~CHighScoreEntry()
{
    Term();
}

void CHighScoreEntry::Clear()
{
    m_sName[0] = m_sGameGuid[0] = m_sInstallGuid[0] = 0;
    m_nCompletionTime = m_nWorkersEmployed = m_nFarmersEmployed = m_nMaterialsUsed = 0;
    m_nProgramStart = m_nGameStart = m_nGameEnd = 0;
    m_nSuccessfulPostsDaily = m_nSuccessfulPostsAllTime = 0;
}

bool CHighScoreEntry::Init(const char* pName, int nCompletionTime, int nWorkers, int nFarmers,
                           int nMaterials, const char* pGameGuid, const char* pInstallGuid,
                           int64_t nProgramStart, int64_t nGameStart, int64_t nGameEnd,
                           int nPostsDaily, int nPostsAllTime)
{
    // Refused before a field is written, so a failed Init leaves the entry as it was. A time of 0
    // is accepted.
    if (!pName || !pName[0] || nCompletionTime < 0)
        return false;
    // The spare bytes let HighScore_CutUtf8 see the first byte beyond the limit. Cut straight to
    // the field's size, the name would already be short enough for it to return at once, and half
    // a character could stay at the end.
    char szName[HIGHSCORE_NAME_SIZE + 4];
    CopyCut(szName, sizeof(szName), pName);
    HighScore_CutUtf8(szName, HIGHSCORE_NAME_SIZE - 1);
    CopyCut(m_sName, sizeof(m_sName), szName);
    m_nCompletionTime = nCompletionTime;
    m_nWorkersEmployed = nWorkers;
    m_nFarmersEmployed = nFarmers;
    m_nMaterialsUsed = nMaterials;
    CopyCut(m_sGameGuid, sizeof(m_sGameGuid), pGameGuid);
    CopyCut(m_sInstallGuid, sizeof(m_sInstallGuid), pInstallGuid);
    m_nProgramStart = nProgramStart;
    m_nGameStart = nGameStart;
    m_nGameEnd = nGameEnd;
    m_nSuccessfulPostsDaily = nPostsDaily;
    m_nSuccessfulPostsAllTime = nPostsAllTime;
    return true;
}

bool CHighScoreEntry::Init(const CHighScoreEntry* pOther)
{
    if (!pOther)
        return false;
    // Copying onto itself must stop here, since memcpy does not allow its source and destination
    // to overlap.
    if (pOther == this)
        return true;
    std::memcpy(m_sName, pOther->m_sName, sizeof(m_sName));
    std::memcpy(m_sGameGuid, pOther->m_sGameGuid, sizeof(m_sGameGuid));
    std::memcpy(m_sInstallGuid, pOther->m_sInstallGuid, sizeof(m_sInstallGuid));
    m_nCompletionTime = pOther->m_nCompletionTime;
    m_nWorkersEmployed = pOther->m_nWorkersEmployed;
    m_nFarmersEmployed = pOther->m_nFarmersEmployed;
    m_nMaterialsUsed = pOther->m_nMaterialsUsed;
    m_nProgramStart = pOther->m_nProgramStart;
    m_nGameStart = pOther->m_nGameStart;
    m_nGameEnd = pOther->m_nGameEnd;
    m_nSuccessfulPostsDaily = pOther->m_nSuccessfulPostsDaily;
    m_nSuccessfulPostsAllTime = pOther->m_nSuccessfulPostsAllTime;
    return true;
}

bool CHighScoreEntry::IsSame(CHighScoreEntryBase* pOther)
{
    // The type has to match before the cast below, which checks nothing itself.
    if (!pOther || pOther->GetType() != m_nType)
        return false;
    const CHighScoreEntry* p = static_cast<const CHighScoreEntry*>(pOther);
    return p->m_nCompletionTime == m_nCompletionTime &&
           p->m_nWorkersEmployed == m_nWorkersEmployed && p->m_nMaterialsUsed == m_nMaterialsUsed &&
           std::strcmp(p->m_sName, m_sName) == 0;
}

// Less is better: time decides, then workers, then materials, so 100 with 5 workers goes before
// 100 with 6 whatever the materials. Equal entries give false both ways, which keeps SortEntries
// from swapping them.
bool CHighScoreEntry::RanksBefore(const CHighScoreEntry& o) const
{
    if (m_nCompletionTime != o.m_nCompletionTime)
        return m_nCompletionTime < o.m_nCompletionTime;
    if (m_nWorkersEmployed != o.m_nWorkersEmployed)
        return m_nWorkersEmployed < o.m_nWorkersEmployed;
    return m_nMaterialsUsed < o.m_nMaterialsUsed;
}

// ---- Tables ---------------------------------------------------------------------

CHighScoreMgr::CHighScoreMgr()
    : m_pNetScores(nullptr), m_pNetScoresAllTime(nullptr), m_pKeptNetScores(nullptr),
      m_pKeptNetScoresAllTime(nullptr)
{
    // Clear does not touch the kept clients, so the initialiser list has to null them; KeepClients
    // and NewClient read those slots.
    Clear();
}

CHighScoreMgr::~CHighScoreMgr()
{
    // Term moves the live clients into the kept slots, so the two deletes after it free whatever
    // the table owns.
    Term();
    delete m_pKeptNetScores;
    delete m_pKeptNetScoresAllTime;
}

// Moves the live clients into the kept slots, where the next Init finds them and need not allocate
// their buffers again.
void CHighScoreMgr::KeepClients()
{
    for (auto [ppClient, ppKept] : {std::pair{&m_pNetScores, &m_pKeptNetScores},
                                    std::pair{&m_pNetScoresAllTime, &m_pKeptNetScoresAllTime}})
    {
        if (!*ppClient)
            continue;
        (*ppClient)->Term();
        // The slot may still hold an older client, which would leak if it were overwritten.
        delete *ppKept;
        *ppKept = *ppClient;
        *ppClient = nullptr;
    }
}

void CHighScoreMgr::Clear()
{
    for (CHighScoreEntry& e : m_aryEntries)
        e.Clear();
    m_nNumEntries = 0;
    m_nMaxEntries = HIGHSCORE_MAX_ENTRIES;
    m_nCurEntry = 0;
    // The pointers are dropped, not freed, so a table that holds clients must hand them to
    // KeepClients before it is cleared this way.
    m_pNetScores = m_pNetScoresAllTime = nullptr;
    m_bPutInProgress = m_bGetInProgress = false;
    m_sBoard[0] = 0;
    m_bChanged = false;
    m_sRefused.clear();
}

bool CHighScoreMgr::Init(const char* pBoard, bool, int nMaxEntries)
{
    if (!pBoard)
        return false;
    // Parking comes first so that a second Init on a live table takes its own two clients back
    // through NewClient instead of allocating more.
    KeepClients();
    m_pNetScores = NewClient(m_pKeptNetScores);
    if (!m_pNetScores)
        return false;
    m_pNetScoresAllTime = NewClient(m_pKeptNetScoresAllTime);
    if (!m_pNetScoresAllTime)
    {
        // A table has both clients or neither, so the one already made goes too. Board name, count
        // and limit are still the earlier ones at this point.
        delete m_pNetScores;
        m_pNetScores = nullptr;
        return false;
    }
    m_nNumEntries = 0;
    // Clamped to 1..25: 0 gives 1, 20 stays 20 and 40 gives 25.
    m_nMaxEntries = nMaxEntries < 26 ? (nMaxEntries < 1 ? 1 : nMaxEntries) : 25;
    CopyCut(m_sBoard, sizeof(m_sBoard), pBoard);
    return true;
}

// The clients are parked, not deleted. Until the next Init the table has none, so SaveEntries and
// LoadEntries return 0 and both Begin calls refuse.
void CHighScoreMgr::Term()
{
    for (CHighScoreEntry& e : m_aryEntries)
        e.Clear();
    KeepClients();
}

// No bound is checked here: the caller must have found the table not full. m_bChanged is left
// alone too, so that LoadEntries can fill a table without marking it for writing.
bool CHighScoreMgr::Insert(const CHighScoreEntry& entry)
{
    m_aryEntries[m_nNumEntries].Init(&entry);
    ++m_nNumEntries;
    SortEntries();
    return true;
}

bool CHighScoreMgr::AddEntry(const char* pName, int nCompletionTime, int nWorkers, int nFarmers,
                             int nMaterials, const char* pGameGuid, const char* pInstallGuid,
                             int64_t nProgramStart, int64_t nGameStart, int64_t nGameEnd,
                             int nPostsDaily, int nPostsAllTime)
{
    if (!pName || !pName[0] || IsFull())
        return false;
    // Built apart from the table, so values that Init refuses change neither the entries nor
    // m_bChanged.
    CHighScoreEntry entry;
    if (!entry.Init(pName, nCompletionTime, nWorkers, nFarmers, nMaterials, pGameGuid, pInstallGuid,
                    nProgramStart, nGameStart, nGameEnd, nPostsDaily, nPostsAllTime))
        return false;
    m_bChanged = true;
    return Insert(entry);
}

bool CHighScoreMgr::AddEntry(CHighScoreEntryBase* pEntry)
{
    // Only entries of type 1 are CHighScoreEntry, which the cast below relies on.
    if (!pEntry || IsFull() || pEntry->GetType() != 1)
        return false;
    m_bChanged = true;
    return Insert(*static_cast<CHighScoreEntry*>(pEntry));
}

void CHighScoreMgr::RemoveAllEntries()
{
    for (int i = 0; i < m_nMaxEntries; ++i)
        m_aryEntries[i].Clear();
    m_nNumEntries = 0;
    // An emptied table counts as changed, so the next save writes the empty state over the stored
    // one.
    m_bChanged = true;
}

// Drops the last place, the worst one while the table is sorted, and returns how many entries are
// left; an empty table gives 0. Marking the change is left to the AddEntry that follows in
// HighScore_EnterGame.
int CHighScoreMgr::RemoveLowestEntry()
{
    if (m_nNumEntries > 0)
    {
        --m_nNumEntries;
        m_aryEntries[m_nNumEntries].Clear();
    }
    return m_nNumEntries;
}

// Makes room by giving up an entry below the shown places that has already been posted, the one
// with the most posts. Returns false when there is none, and the table is then unchanged.
bool CHighScoreMgr::RemoveHiddenEntry()
{
    int nChosen = -1;
    double dBest = 0.0;
    for (int i = HIGHSCORE_SHOWN_ENTRIES; i < m_nMaxEntries && i < m_nNumEntries; ++i)
    {
        const CHighScoreEntry& e = m_aryEntries[i];
        // Three daily and three all-time posts give 6 / 6 = 1.0. An entry marked 4 as too old for
        // the daily board, with three all-time posts, gives 7 / 6 and goes first.
        double dShare =
            ((double)e.GetSuccessfulPostsAllTime() + (double)e.GetSuccessfulPostsDaily()) / 6.0;
        // Starting from 0.0, the strict test never picks an entry without posts, and among equals
        // it keeps the better placed one.
        if (dShare > dBest)
        {
            dBest = dShare;
            nChosen = i;
        }
    }
    if (nChosen < 0)
        return false;
    // Swapping the choice into the last place lets RemoveLowestEntry drop it. The former last
    // entry now stands too high, until the next Insert sorts the table.
    SwapEntries(nChosen, m_nNumEntries - 1);
    RemoveLowestEntry();
    return true;
}

// The pointer leads into the table's own array: after a sort, insertion or removal the same
// address can hold another game.
CHighScoreEntry* CHighScoreMgr::GetEntryAtIndex(int nPlace)
{
    if (nPlace < 0 || nPlace >= m_nNumEntries)
        return nullptr;
    return &m_aryEntries[nPlace];
}

CHighScoreEntry* CHighScoreMgr::GetFirstEntry()
{
    m_nCurEntry = 0;
    return GetEntryAtIndex(0);
}

// The cursor stops at the count, so further calls at the end keep returning null. It belongs to
// the table, so two walks over one table at the same time would disturb each other.
CHighScoreEntry* CHighScoreMgr::GetNextEntry()
{
    if (m_nCurEntry < m_nNumEntries)
        ++m_nCurEntry;
    return GetEntryAtIndex(m_nCurEntry);
}

void CHighScoreMgr::SortEntries()
{
    // Each place in turn takes any better entry found behind it. With at most 25 entries that is
    // 25 * 24 / 2 = 300 comparisons, few enough to sort again on every insertion.
    for (int i = 0; i + 1 < m_nNumEntries; ++i)
        for (int j = i + 1; j < m_nNumEntries; ++j)
            if (m_aryEntries[j].RanksBefore(m_aryEntries[i]))
                SwapEntries(i, j);
}

bool CHighScoreMgr::SwapEntries(int a, int b)
{
    // Equal indices succeed before the range test. RemoveHiddenEntry relies on success without
    // copying when its choice is already last.
    if (a == b)
        return true;
    if (a < 0 || b < 0 || a >= m_nNumEntries || b >= m_nNumEntries)
        return false;
    CHighScoreEntry t;
    t.Init(&m_aryEntries[a]);
    m_aryEntries[a].Init(&m_aryEntries[b]);
    m_aryEntries[b].Init(&t);
    return true;
}

bool CHighScoreMgr::IsHighScore(int nTime, int nWorkers, int nFarmers, int nMaterials) const
{
    // A table with room takes any game. A full one compares the game with its last entry, so the
    // table must be sorted.
    if (!IsFull() || m_nNumEntries == 0)
        return true;
    const CHighScoreEntry& last = m_aryEntries[m_nNumEntries - 1];
    if (nTime != last.GetCompletionTime())
        return nTime < last.GetCompletionTime();
    if (nWorkers != last.GetWorkersEmployed())
        return nWorkers < last.GetWorkersEmployed();
    if (nFarmers != last.GetFarmersEmployed())
        return nFarmers < last.GetFarmersEmployed();
    // Here a full tie counts as a high score, unlike in RanksBefore.
    return nMaterials <= last.GetMaterialsUsed();
}

bool CHighScoreMgr::GetRatingsData(char* pBuffer, int nSize)
{
    // The ratings text is left empty, yet the call reports success. A null buffer or a size below
    // 1 is not written to.
    if (pBuffer && nSize > 0)
        pBuffer[0] = 0;
    return true;
}

int CHighScoreMgr::SaveEntries(const char* pFile, const char*)
{
    if (!m_pNetScores)
        return 0;
    // An unchanged table is not rewritten, and the count is returned as if it had been. A stored
    // text that LoadEntries could not read therefore stays in place until the table changes.
    if (!m_bChanged)
        return m_nNumEntries;
    if (!m_sRefused.empty())
    {
        // The earlier copies move up one number, the oldest is dropped.
        std::string base = std::string(kSection) + ":" + CacheKey() + ".bad";
        std::string value;
        // When the newest copy already holds this text, nothing moves; repeating the same damage
        // would otherwise push out older, different copies.
        if (!plat::PrefsGet(base.c_str(), &value) || value != m_sRefused)
        {
            // Runs from the oldest number down so that a copy is moved before its place is
            // overwritten. Were the limit 3, .bad.1 would go to .bad.2 first, then .bad to .bad.1;
            // the other way round, both would end up holding .bad.
            for (int i = HIGHSCORE_MAX_BAD - 1; i >= 1; --i)
            {
                std::string from = i == 1 ? base : base + "." + std::to_string(i - 1);
                if (plat::PrefsGet(from.c_str(), &value))
                    plat::PrefsSet((base + "." + std::to_string(i)).c_str(), value.c_str());
            }
            // The profile call takes section and key apart, so this key lacks the "Scores:" that
            // base carries for PrefsGet.
            std::string key = std::string(CacheKey()) + ".bad";
            WritePrivateProfileString(kSection, key.c_str(), m_sRefused.c_str(), pFile);
        }
        // The copy is made once for each failed load; later saves go straight to the entries.
        m_sRefused.clear();
    }
    CVekNetScores& n = *m_pNetScores;
    // Items of an earlier save or post are still in the client and would be written along with the
    // new ones.
    n.RemoveOutputEntries();
    for (int i = 0; i < m_nNumEntries; ++i)
    {
        const CHighScoreEntry& e = m_aryEntries[i];
        if (e.GetCompletionTime() < 1)
            continue;
        // Items are numbered by place from 1, as LoadEntries reads them back.
        int k = i + 1;
        n.AddEntryItem(k, "name", e.GetName());
        n.AddEntryItem(k, "completiontime", e.GetCompletionTime());
        n.AddEntryItem(k, "workersemployed", e.GetWorkersEmployed());
        n.AddEntryItem(k, "farmersemployed", e.GetFarmersEmployed());
        n.AddEntryItem(k, "materialsused", e.GetMaterialsUsed());
        n.AddEntryItem(k, "gameguid", e.GetGameGuid());
        n.AddEntryItem(k, "installguid", e.GetInstallGuid());
        n.AddEntryItem(k, "progstart", e.GetProgramStart());
        n.AddEntryItem(k, "gamestart", e.GetGameStart());
        n.AddEntryItem(k, "gameend", e.GetGameEnd());
        n.AddEntryItem(k, "successfulpostsdaily", e.GetSuccessfulPostsDaily());
        n.AddEntryItem(k, "successfulpostsalltime", e.GetSuccessfulPostsAllTime());
    }
    // On failure m_bChanged stays set, so the next save tries again. A result of 0 can also mean
    // that an empty table was written.
    if (!n.WriteEntriesToIni(CacheKey(), pFile, kSection))
        return 0;
    m_bChanged = false;
    return m_nNumEntries;
}

int CHighScoreMgr::LoadEntries(const char* pFile, const char*)
{
    RemoveAllEntries();
    // Must follow RemoveAllEntries, which marks the table changed: loading alone should not cause
    // a write.
    m_bChanged = false;
    m_sRefused.clear();
    if (!m_pNetScores)
        return 0;
    CVekNetScores& n = *m_pNetScores;
    n.RemoveInputEntries();
    if (!n.GetEntriesFromIni(CacheKey(), pFile, kSection))
    {
        std::string key = std::string(kSection) + ":" + CacheKey();
        // Static keeps a buffer of this size off the stack, but the calls share it, so two loads
        // must not run at once.
        static char s_szValue[VEKNETSCORES_SCRAMBLE_SIZE];
        s_szValue[0] = 0;
        GetPrivateProfileString(kSection, CacheKey(), "", s_szValue, sizeof(s_szValue), pFile);
        // No text means nothing was stored, as on a first run, and the table simply starts empty.
        // Text that is present but did not decode is damage, and is reported.
        if (s_szValue[0])
        {
            Utils_LogTrace("CHighScoreMgr::LoadEntries : the stored table of %s does not read\n",
                           CacheKey());
            std::fprintf(stderr,
                         "TOVARRA5: the high-score table %s is damaged and loads empty; it is "
                         "kept as %s:%s.bad before the table is next written\n",
                         CacheKey(), kSection, CacheKey());
            // Held for SaveEntries, which stores it aside before its first write replaces the
            // damaged value.
            m_sRefused = s_szValue;
        }
        return 0;
    }
    char szName[128], szGame[256], szInstall[256];
    for (int k = 1; k <= m_nMaxEntries && !IsFull(); ++k)
    {
        n.GetEntryItem(k, "name", szName, sizeof(szName));
        int nTime = n.GetEntryItemInt(k, "completiontime", 0);
        int nWorkers = n.GetEntryItemInt(k, "workersemployed", 0);
        int nFarmers = n.GetEntryItemInt(k, "farmersemployed", 0);
        int nMaterials = n.GetEntryItemInt(k, "materialsused", 0);
        n.GetEntryItem(k, "gameguid", szGame, sizeof(szGame));
        n.GetEntryItem(k, "installguid", szInstall, sizeof(szInstall));
        int64_t nProg = n.GetEntryItemInt64(k, "progstart", 0);
        int64_t nStart = n.GetEntryItemInt64(k, "gamestart", 0);
        int64_t nEnd = n.GetEntryItemInt64(k, "gameend", 0);
        int nDaily = n.GetEntryItemInt(k, "successfulpostsdaily", 0);
        int nAllTime = n.GetEntryItemInt(k, "successfulpostsalltime", 0);
        if (nTime < 0)
            continue;
        CHighScoreEntry entry;
        // Init refuses an empty name, so such items are skipped. Insert is called directly because
        // AddEntry would mark the table changed.
        if (entry.Init(szName, nTime, nWorkers, nFarmers, nMaterials, szGame, szInstall, nProg,
                       nStart, nEnd, nDaily, nAllTime))
            Insert(entry);
    }
    return m_nNumEntries;
}

// ---- The exchange ------------------------------------------------------------------

int CHighScoreMgr::AddPostItems(CVekNetScores& n, bool bDaily, int64_t nNow, int* pLastGameItem,
                                int* pSubmits)
{
    // Items are numbered without gaps, apart from the places: if place 1 is skipped, place 2
    // becomes item 1. The result is the number of items added, and 0 tells the caller to start no
    // post.
    int nItem = 1;
    *pLastGameItem = 0;
    for (int i = 0; i < m_nNumEntries; ++i)
    {
        CHighScoreEntry& e = m_aryEntries[i];
        if (IsMaker(e))
            continue;
        int nPosts;
        if (bDaily)
        {
            if (!WithinDay(e, nNow))
            {
                // Too old for the daily board.
                e.SetSuccessfulPostsDaily(4);
                continue;
            }
            // Counts 0, 1 and 2 still post, so an entry goes to a board until three posts have
            // succeeded.
            if (e.GetSuccessfulPostsDaily() > 2)
                continue;
            nPosts = e.GetSuccessfulPostsDaily();
        }
        else
        {
            if (e.GetSuccessfulPostsAllTime() > 2 || e.GetCompletionTime() <= 0)
                continue;
            nPosts = e.GetSuccessfulPostsAllTime();
        }
        // Marks the item of the game just played, found by its GUID and only before its first
        // successful post to this board. BeginPutEntriesToServer passes the number on together
        // with the address for the rank.
        if (g_LastGame.pEntry && nPosts == 0 &&
            std::strcmp(e.GetGameGuid(), g_LastGame.pEntry->GetGameGuid()) == 0)
            *pLastGameItem = nItem;
        n.AddEntryItem(nItem, "name", e.GetName());
        n.AddEntryItem(nItem, "completiontime", e.GetCompletionTime());
        n.AddEntryItem(nItem, "workersemployed", e.GetWorkersEmployed());
        n.AddEntryItem(nItem, "farmersemployed", e.GetFarmersEmployed());
        n.AddEntryItem(nItem, "materialsused", e.GetMaterialsUsed());
        n.AddEntryItem(nItem, "gameguid", e.GetGameGuid());
        n.AddEntryItem(nItem, "installguid", e.GetInstallGuid());
        n.AddEntryItem(nItem, "progstart", e.GetProgramStart());
        n.AddEntryItem(nItem, "gamestart", e.GetGameStart());
        n.AddEntryItem(nItem, "gameend", e.GetGameEnd());
        n.AddEntryItem(nItem, "numruns", g_GameMgr.GetNumRuns());
        // The caller's number runs on from the daily items into the all-time ones. The game's own
        // counter rises only in EndPutEntriesToServer, once a post has succeeded.
        n.AddEntryItem(nItem, "numscoresubmits", (*pSubmits)++);
        ++nItem;
    }
    return nItem - 1;
}

bool CHighScoreMgr::BeginPutEntriesToServer()
{
    // The clients serve one exchange at a time, and a put needs both of them.
    if (m_bPutInProgress || m_bGetInProgress || !m_pNetScores || !m_pNetScoresAllTime)
        return false;
    Utils_LogTrace("CHighScoreMgr::BeginPutEntriesToServer : m_sBoard = %s\n", m_sBoard);
    // One time serves both boards, so the entries are judged by the same moment.
    const int64_t nNow = (int64_t)Vek_GetSystemTime();
    int nSubmits = g_GameMgr.GetNumScoreSubmits();
    int nLastGameItem = 0;
    char szBoard[128];

    m_pNetScores->RemoveOutputEntries();
    if (AddPostItems(*m_pNetScores, true, nNow, &nLastGameItem, &nSubmits) > 0)
    {
        // The table holds the plain board name and the suffix is added here: "casual_1" becomes
        // "casual_1_daily", and an empty name becomes "daily".
        std::snprintf(szBoard, sizeof(szBoard), "%s%s", m_sBoard, m_sBoard[0] ? "_daily" : "daily");
        if (m_pNetScores->BeginPutToServer(szBoard, nullptr, 0, nLastGameItem,
                                           &g_LastGame.nDailyRank, 0,
                                           nullptr) != VekNetScores_Working)
        {
            m_pNetScoresAllTime->RemoveOutputEntries();
            m_bPutInProgress = false;
            return false;
        }
        m_bPutInProgress = true;
    }
    m_pNetScoresAllTime->RemoveOutputEntries();
    if (AddPostItems(*m_pNetScoresAllTime, false, nNow, &nLastGameItem, &nSubmits) > 0)
    {
        std::snprintf(szBoard, sizeof(szBoard), "%s%s", m_sBoard,
                      m_sBoard[0] ? "_alltime" : "alltime");
        if (m_pNetScoresAllTime->BeginPutToServer(szBoard, nullptr, 0, nLastGameItem,
                                                  &g_LastGame.nAllTimeRank, 0,
                                                  nullptr) != VekNetScores_Working)
        {
            // The daily post may already be running, so it is cancelled too; a put that fails to
            // start leaves nothing under way.
            m_pNetScores->CancelServerComm();
            m_bPutInProgress = false;
            return false;
        }
        m_bPutInProgress = true;
    }
    // Also true when neither board had anything to post. No exchange is then in progress, and
    // CommUpdate returns 0.
    return true;
}

// Counts a success for the entries of each board that finished. The conditions must stay in step
// with those in AddPostItems, or entries would be counted that were never sent.
void CHighScoreMgr::EndPutEntriesToServer(bool bDailyDone, bool bAllTimeDone)
{
    Utils_LogTrace("CHighScoreMgr::EndPutEntriesToServer : m_sBoard = %s\n", m_sBoard);
    const int64_t nNow = (int64_t)Vek_GetSystemTime();
    for (int i = 0; bDailyDone && i < m_nNumEntries; ++i)
    {
        CHighScoreEntry& e = m_aryEntries[i];
        // The day is tested again with the present time, so an entry that grew too old during the
        // exchange is not counted.
        if (!IsMaker(e) && WithinDay(e, nNow) && e.GetSuccessfulPostsDaily() <= 2)
        {
            e.SetSuccessfulPostsDaily(e.GetSuccessfulPostsDaily() + 1);
            g_GameMgr.IncrementNumScoreSubmits();
        }
    }
    for (int i = 0; bAllTimeDone && i < m_nNumEntries; ++i)
    {
        CHighScoreEntry& e = m_aryEntries[i];
        if (e.GetCompletionTime() > 0 && !IsMaker(e) && e.GetSuccessfulPostsAllTime() <= 2)
        {
            e.SetSuccessfulPostsAllTime(e.GetSuccessfulPostsAllTime() + 1);
            g_GameMgr.IncrementNumScoreSubmits();
        }
    }
    // The post counts are stored with the entries, so the table has to be saved or the same posts
    // would be repeated after a restart.
    m_bChanged = true;
    m_bPutInProgress = false;
}

bool CHighScoreMgr::BeginGetEntriesFromServer()
{
    if (m_bPutInProgress || m_bGetInProgress || !m_pNetScores)
        return false;
    Utils_LogTrace("CHighScoreMgr::BeginGetEntriesFromServer : m_sBoard = %s\n", m_sBoard);
    // Asks for places 1 to HIGHSCORE_SHOWN_ENTRIES. The board name goes out as it stands, so the
    // table's Init must have been given the full one, such as "casual_1_daily".
    if (m_pNetScores->BeginGetFromServer(m_sBoard, 1, HIGHSCORE_SHOWN_ENTRIES, nullptr, 0, nullptr,
                                         0, nullptr, 0, nullptr, 0) != VekNetScores_Working)
    {
        Utils_LogTrace("CHighScoreMgr::BeginGetEntriesFromServer : BeginGetFromServer failed!\n");
        return false;
    }
    m_bGetInProgress = true;
    return true;
}

void CHighScoreMgr::EndGetEntriesFromServer()
{
    Utils_LogTrace("CHighScoreMgr::EndGetEntriesFromServer : m_sBoard = %s\n", m_sBoard);
    // The old entries go whatever the exchange's result, since CommUpdate calls this after a
    // failure as well.
    RemoveAllEntries();
    CVekNetScores& n = *m_pNetScores;
    // A longer text is read cut to its buffer (the decoder keeps what fits).
    char szName[HIGHSCORE_NAME_SIZE], szGame[HIGHSCORE_GUID_SIZE], szInstall[HIGHSCORE_GUID_SIZE];
    for (int k = 1; k <= m_nMaxEntries && !IsFull(); ++k)
    {
        n.GetEntryItem(k, "name", szName, sizeof(szName));
        const int nTime = n.GetEntryItemInt(k, "completiontime", 0);
        const int nWorkers = n.GetEntryItemInt(k, "workersemployed", 0);
        const int nFarmers = n.GetEntryItemInt(k, "farmersemployed", 0);
        const int nMaterials = n.GetEntryItemInt(k, "materialsused", 0);
        n.GetEntryItem(k, "gameguid", szGame, sizeof(szGame));
        n.GetEntryItem(k, "installguid", szInstall, sizeof(szInstall));
        const int64_t nProg = n.GetEntryItemInt64(k, "progstart", 0);
        const int64_t nStart = n.GetEntryItemInt64(k, "gamestart", 0);
        const int64_t nEnd = n.GetEntryItemInt64(k, "gameend", 0);
        // The post counts start at 0, as the items fetched here carry none. AddEntry refuses an
        // item with an empty name.
        if (nTime >= 0)
            AddEntry(szName, nTime, nWorkers, nFarmers, nMaterials, szGame, szInstall, nProg,
                     nStart, nEnd, 0, 0);
    }
    m_bGetInProgress = false;
}

// Moves the running exchange on by one step and must be called repeatedly. Returns 0 with nothing
// running, 1 while working, 2 when done and 3 when it failed.
int CHighScoreMgr::CommUpdate()
{
    if (m_bPutInProgress)
    {
        // Both clients are polled on each call, so neither waits for the other; the put ends only
        // when neither is working.
        const int a = m_pNetScores->UpdateServerComm();
        const int b = m_pNetScoresAllTime->UpdateServerComm();
        if (a == VekNetScores_Working || b == VekNetScores_Working)
            return 1;
        const bool bDaily = a == VekNetScores_Done || a == VekNetScores_NotInProgress;
        const bool bAllTime = b == VekNetScores_Done || b == VekNetScores_NotInProgress;
        // A failed post is no successful one: its entries go again next time.
        EndPutEntriesToServer(bDaily, bAllTime);
        // One failed board makes the whole put a failure, though the board that succeeded has
        // already been counted.
        const int nResult = bDaily && bAllTime ? 2 : 3;
        // A failed request holds its client until cancelled.
        if (IsFailure(a))
            m_pNetScores->CancelServerComm();
        if (IsFailure(b))
            m_pNetScoresAllTime->CancelServerComm();
        return nResult;
    }
    if (m_bGetInProgress)
    {
        const int a = m_pNetScores->UpdateServerComm();
        if (a == VekNetScores_Working)
            return 1;
        // The entries are read before a failed client is cancelled.
        EndGetEntriesFromServer();
        if (IsFailure(a))
            m_pNetScores->CancelServerComm();
        return a == VekNetScores_Done || a == VekNetScores_NotInProgress ? 2 : 3;
    }
    return 0;
}

// Drops the exchange without its End call: post counts stay as they were, so the entries remain
// due, and a table being fetched keeps its old entries.
void CHighScoreMgr::CommCancel()
{
    if (m_bPutInProgress)
    {
        m_pNetScores->CancelServerComm();
        m_pNetScoresAllTime->CancelServerComm();
        m_bPutInProgress = false;
    }
    else if (m_bGetInProgress)
    {
        m_pNetScores->CancelServerComm();
        m_bGetInProgress = false;
    }
}

// ---- The game's tables ------------------------------------------------------------

CHighScoreMgr g_aryHighScoreMgrsRegularAll[24];
// One array holds three runs of eight: local 0 to 7, daily 8 to 15, all-time 16 to 23. "casual_3",
// index 2 in each run, is thus 2, 10 and 18 in the array.
CHighScoreMgr* const g_aryHighScoresLocal = &g_aryHighScoreMgrsRegularAll[0];
CHighScoreMgr* const g_aryHighScoresDaily = &g_aryHighScoreMgrsRegularAll[8];
CHighScoreMgr* const g_aryHighScoresAllTime = &g_aryHighScoreMgrsRegularAll[16];
const char g_aryBoardNames[HIGHSCORE_NUM_BOARDS][32] = {
    "casual_1", "casual_2", "casual_3", "casual_4", "casual_5", "casual_6", "casual_7", "casual_8"};
CHighScoreMgr* g_aryHighScoresAllTypes[24] = {
    &g_aryHighScoreMgrsRegularAll[0],  &g_aryHighScoreMgrsRegularAll[1],
    &g_aryHighScoreMgrsRegularAll[2],  &g_aryHighScoreMgrsRegularAll[3],
    &g_aryHighScoreMgrsRegularAll[4],  &g_aryHighScoreMgrsRegularAll[5],
    &g_aryHighScoreMgrsRegularAll[6],  &g_aryHighScoreMgrsRegularAll[7],
    &g_aryHighScoreMgrsRegularAll[8],  &g_aryHighScoreMgrsRegularAll[9],
    &g_aryHighScoreMgrsRegularAll[10], &g_aryHighScoreMgrsRegularAll[11],
    &g_aryHighScoreMgrsRegularAll[12], &g_aryHighScoreMgrsRegularAll[13],
    &g_aryHighScoreMgrsRegularAll[14], &g_aryHighScoreMgrsRegularAll[15],
    &g_aryHighScoreMgrsRegularAll[16], &g_aryHighScoreMgrsRegularAll[17]};
// Posts hand the addresses of its two ranks to the clients, so it has to outlast any exchange.
LastGame g_LastGame;

CHighScoreEntry* HighScore_EnterGame(CHighScoreMgr* pTable, const char* pName, int nTime,
                                     int nWorkers, int nFarmers, int nMaterials,
                                     const char* pGameGuid, const char* pInstallGuid,
                                     int64_t nProgramStart, int64_t nGameStart, int64_t nGameEnd,
                                     int nPostsDaily, int nPostsAllTime)
{
    if (!pTable || !pName || !pName[0])
        return nullptr;
    // With the exchange off no hidden entry is ever posted: a full table
    // then gives its last place to a game that ranks above it.
    if (pTable->IsFull() && !pTable->RemoveHiddenEntry() &&
        pTable->IsHighScore(nTime, nWorkers, nFarmers, nMaterials))
        pTable->RemoveLowestEntry();
    // A full table that gave up no place refuses here, and the result is null: the game did not
    // make the table.
    if (!pTable->AddEntry(pName, nTime, nWorkers, nFarmers, nMaterials, pGameGuid, pInstallGuid,
                          nProgramStart, nGameStart, nGameEnd, nPostsDaily, nPostsAllTime))
        return nullptr;
    for (int i = 0; i < pTable->GetNumEntries(); ++i)
    {
        CHighScoreEntry* p = pTable->GetEntryAtIndex(i);
        // Sorting may have put the game in any place, so it is looked up by its GUID. A null GUID
        // is stored as an empty text and compared as one.
        if (std::strcmp(p->GetGameGuid(), pGameGuid ? pGameGuid : "") == 0)
            return p;
    }
    return nullptr;
}

void HighScores_InitLeaderboards()
{
    for (int i = 0; i < 6; ++i)
    {
        const std::string board = g_aryBoardNames[i];
        // The suffix is part of the name here because a fetch sends the name unchanged, whereas a
        // put adds the suffix itself.
        g_aryHighScoresDaily[i].Init((board + "_daily").c_str(), false, 20);
        g_aryHighScoresAllTime[i].Init((board + "_alltime").c_str(), false, 20);
    }
}

void HighScores_TermLeaderboards()
{
    for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
    {
        g_aryHighScoresDaily[i].Term();
        g_aryHighScoresAllTime[i].Term();
    }
}

// The tables are marked changed, so the next save clears the stored ones as well.
void HighScores_ClearLocal()
{
    for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
        g_aryHighScoresLocal[i].RemoveAllEntries();
}

void Utils_LoadLocalScoreTables()
{
    for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
    {
        // Init has to come first: it provides the client that LoadEntries decodes with.
        g_aryHighScoresLocal[i].Init(g_aryBoardNames[i], false, HIGHSCORE_MAX_ENTRIES);
        g_aryHighScoresLocal[i].LoadEntries(g_sIniFile, "Scores%i");
    }
}

void Utils_SaveLocalScoreTables(bool bEnd)
{
    for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
    {
        g_aryHighScoresLocal[i].SaveEntries(g_sIniFile, "Scores%i");
        // Term only after the save, which needs the client that Term takes away.
        if (bEnd)
            g_aryHighScoresLocal[i].Term();
    }
}
