/*
 * Counts what the player does, as saturating sums, and writes and reads them as a fixed record.
 * The counters go through Add, which clamps at the ends of int, while career earnings have their
 * own limits in AddCareerEarnings. Save and Load list the fields in the same order, and that order
 * is the record's layout. The farmers counter stands apart: clearing, saving and loading all leave
 * it alone.
 */
#include "game/town/GameStats.h"

#include <climits>

#include "game/levels/LevelIdentity.h"
#include "game/town/FrameGlobals.h"
#include "game/town/House.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"

CGameStats g_GameStats;
CGameStats g_LevelStats;

bool CGameStats::Init()
{
    Term();
    return true;
}

void CGameStats::Clear()
{
    m_nNumBuys = 0;
    m_nNumSells = 0;
    m_nNumConstructs = 0;
    m_nNumDemolishes = 0;
    m_nNumRepairs = 0;
    m_nNumUpgrades = 0;
    m_nNumRentCollections = 0;
    m_nNumRestarts = 0;
    m_nNumInspections = 0;
    m_nNumPermits = 0;
    m_nNumPaints = 0;
    m_nNumLandscapes = 0;
    m_nNumCleans = 0;
    m_nNumAssigns = 0;
    m_nNumRoyaltyChecks = 0;
    m_nNumRestores = 0;
    m_nNumWorkers = 0;
    m_nMaterials = 0;
    m_nMaterialsUsed = 0;
    m_nMoneyIncome = 0;
    m_nMoneySpent = 0;
    m_nNumHarvests = 0;
    m_llCareerEarnings = 0;
    for (int i = 0; i < GAMESTATS_NUM_MODELS; i++)
    {
        m_anModelConstructs[i] = 0;
        m_anModelBuys[i] = 0;
    }
}

void CGameStats::Add(int& nSum, int n)
{
    // Summed in 64 bits, where two ints cannot overflow, then clamped: INT_MAX plus 1 stays
    // INT_MAX. Inc comes through here as well.
    long long ll = static_cast<long long>(nSum) + n;
    nSum = ll > INT_MAX ? INT_MAX : (ll < INT_MIN ? INT_MIN : static_cast<int>(ll));
}

void CGameStats::IncModelConstructs(int nModel)
{
    if (nModel >= 0 && nModel < GAMESTATS_NUM_MODELS)
        Inc(m_anModelConstructs[nModel]);
}

void CGameStats::IncModelBuys(int nModel)
{
    if (nModel >= 0 && nModel < GAMESTATS_NUM_MODELS)
        Inc(m_anModelBuys[nModel]);
}

void CGameStats::AddCareerEarnings(long long llAmount)
{
    if (g_Level.Chosen.nMode != LEVELMODE_CAREER || g_Level.Chosen.IsTutorial())
        return;
    // Compares with the room that is left instead of adding first, so a huge amount cannot
    // overflow. With 999999999990 earned the room is 9, and adding 20 lands on the maximum. A loss
    // larger than the total ends at 0.
    if (llAmount > GAMESTATS_MAX_CAREER_EARNINGS - m_llCareerEarnings)
        m_llCareerEarnings = GAMESTATS_MAX_CAREER_EARNINGS;
    else if (llAmount < -m_llCareerEarnings)
        m_llCareerEarnings = 0;
    else
        m_llCareerEarnings += llAmount;
}

int CGameStats::GetNumModelTypeBuys(int nType) const
{
    int n = 0;
    for (int i = 0; i < GAMESTATS_NUM_MODELS; i++)
    {
        // GetType answers HOUSETYPE_LOT for a model without data, so asking for lots also adds up
        // the purchases of such models.
        if (CHouse::GetType(i) == nType)
            Add(n, m_anModelBuys[i]);
    }
    return n;
}

long long CGameStats::GetTotalCareerEarnings() const
{
    return TownServices().GetProfileCareerEarnings() + m_llCareerEarnings;
}

unsigned char* CGameStats::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    // The order here is the order in the record and must match the table in Load. These 21
    // counters take 84 bytes, the earnings 8, the two model tables 256 and the harvests 4, which
    // makes the 352 of GAMESTATS_RECORD_SIZE.
    const int* const apCounters[] = {
        &m_nNumBuys,        &m_nNumSells,    &m_nNumConstructs,      &m_nNumDemolishes,
        &m_nNumRepairs,     &m_nNumUpgrades, &m_nNumRentCollections, &m_nNumRestarts,
        &m_nNumInspections, &m_nNumPermits,  &m_nNumPaints,          &m_nNumLandscapes,
        &m_nNumCleans,      &m_nNumAssigns,  &m_nNumRoyaltyChecks,   &m_nNumRestores,
        &m_nNumWorkers,     &m_nMaterials,   &m_nMaterialsUsed,      &m_nMoneyIncome,
        &m_nMoneySpent};
    for (const int* pn : apCounters)
        p = Town_PutInt(p, *pn);
    // The earnings go out as two 32-bit words, low half first.
    uint64_t qw = static_cast<uint64_t>(m_llCareerEarnings);
    p = Town_PutWord(p, static_cast<uint32_t>(qw));
    p = Town_PutWord(p, static_cast<uint32_t>(qw >> 32));
    for (int n : m_anModelConstructs)
        p = Town_PutInt(p, n);
    for (int n : m_anModelBuys)
        p = Town_PutInt(p, n);
    return Town_PutInt(p, m_nNumHarvests);
}

const unsigned char* CGameStats::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // Filled apart from this object, so a refused record changes nothing here.
    CGameStats s;
    int* const apCounters[] = {
        &s.m_nNumBuys,        &s.m_nNumSells,    &s.m_nNumConstructs,      &s.m_nNumDemolishes,
        &s.m_nNumRepairs,     &s.m_nNumUpgrades, &s.m_nNumRentCollections, &s.m_nNumRestarts,
        &s.m_nNumInspections, &s.m_nNumPermits,  &s.m_nNumPaints,          &s.m_nNumLandscapes,
        &s.m_nNumCleans,      &s.m_nNumAssigns,  &s.m_nNumRoyaltyChecks,   &s.m_nNumRestores,
        &s.m_nNumWorkers,     &s.m_nMaterials,   &s.m_nMaterialsUsed,      &s.m_nMoneyIncome,
        &s.m_nMoneySpent};
    for (int* pn : apCounters)
        *pn = Town_GetInt(p);
    // Both halves are held in 64 bits, since shifting a 32-bit value by 32 would be undefined.
    uint64_t qwLow = Town_GetWord(p);
    uint64_t qwHigh = Town_GetWord(p);
    s.m_llCareerEarnings = static_cast<long long>(qwLow | (qwHigh << 32));
    for (int& n : s.m_anModelConstructs)
        n = Town_GetInt(p);
    for (int& n : s.m_anModelBuys)
        n = Town_GetInt(p);
    s.m_nNumHarvests = Town_GetInt(p);
    // AddCareerEarnings relies on the total lying in this range, so a record outside it is
    // refused.
    if (!Town_CheckRange("statistics: career earnings", s.m_llCareerEarnings, 0,
                         GAMESTATS_MAX_CAREER_EARNINGS))
        return nullptr;
    // The record has no farmers counter; without this line the assignment would set it to 0.
    s.m_nNumFarmers = m_nNumFarmers;
    *this = s;
    return p;
}
