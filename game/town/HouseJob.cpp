/*
 * Runs the clock of one plot's job: Init fills the fields, StartJob lets time count, and Update
 * turns the frame's time into a step that Advance adds until the elapsed time reaches the
 * duration. Progress is worked out from those two times on request and not stored. Save and Load
 * pass the same ten fields in one fixed order, so a change to one needs the same change in the
 * other. A type of 0 marks an empty job, which neither runs nor completes.
 */
#include "game/town/HouseJob.h"

#include "game/town/FrameGlobals.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"
#include "game/town/TownTypes.h"

static bool IsServiceType(int nType)
{
    return nType == JOBTYPE_WATERRESPOND || nType == JOBTYPE_UTILITYCORESPOND ||
           nType == JOBTYPE_MEDICRESPOND;
}

int Town_PercentComplete(DWORD dwTime, DWORD dwDuration)
{
    // This test comes first, so a duration of 0 gives 100 and never reaches the division.
    if (dwTime >= dwDuration)
        return 100;
    if (dwTime == 0)
        return 0;
    // Adding 0.5 before the cut rounds to the nearest whole: 2000 of 3000 ms gives 67.17, so 67.
    // Close to the end it shows 100 early (2990 of 3000 gives 100.17), so ask IsComplete whether a
    // job is done.
    return static_cast<int>(static_cast<float>(dwTime) * 100.0f / static_cast<float>(dwDuration) +
                            0.5f);
}

float Town_PercentCompleteFloat(DWORD dwTime, DWORD dwDuration)
{
    if (dwTime >= dwDuration)
        return 100.0f;
    if (dwTime == 0)
        return 0.0f;
    return static_cast<float>(dwTime) * 100.0f / static_cast<float>(dwDuration);
}

bool CHouseJob::Init(int nPlotIndex, int nType, int nData, int nData2, DWORD dwDurationMs,
                     int nWorkers, bool bLightning)
{
    // The checks run before Clear, so a refused call leaves the old job as it was.
    if (nPlotIndex < 0 || nType < 1)
        return false;
    Clear();
    m_nPlotIndex = nPlotIndex;
    m_nType = nType;
    m_nData = nData;
    m_nData2 = nData2;
    m_dwDuration = dwDurationMs;
    m_nWorkers = nWorkers;
    m_bLightning = bLightning;
    // The shift rounds down: 45001 ms becomes 22500. A service job keeps its full duration but
    // still records the lightning flag.
    if (bLightning && !IsServiceType(nType))
        m_dwDuration >>= 1;
    return true;
}

void CHouseJob::Clear()
{
    m_nPlotIndex = -1;
    m_nType = 0;
    m_nData = 0;
    m_nData2 = 0;
    m_nWorkers = 0;
    m_dwTime = 0;
    m_dwDuration = 0;
    m_bStarted = false;
    m_nDisplayWorkers = 0;
    m_bLightning = false;
}

bool CHouseJob::IsServiceJob() const
{
    return IsServiceType(m_nType);
}

bool CHouseJob::IsFarmerJob() const
{
    return m_nType == JOBTYPE_FARMUPGRADE || m_nType == JOBTYPE_HARVEST;
}

bool CHouseJob::IsContiniousJobType() const
{
    return m_nType == JOBTYPE_INTEREST || m_nType == JOBTYPE_PROFIT;
}

int CHouseJob::GetPercentComplete() const
{
    return Town_PercentComplete(m_dwTime, m_dwDuration);
}

float CHouseJob::GetPercentCompleteFloat() const
{
    return Town_PercentCompleteFloat(m_dwTime, m_dwDuration);
}

bool CHouseJob::IsComplete() const
{
    // A started job with a duration of 0 is complete at once, since 0 >= 0.
    return IsValid() && m_bStarted && m_dwTime >= m_dwDuration;
}

bool CHouseJob::Update()
{
    // Outside these two sub-states the clock stands still, and the result is false even for a job
    // that is already complete.
    if (!IsJobStarted() ||
        (g_nPlaySubState != PLAYSUB_PLAY && g_nPlaySubState != PLAYSUB_LEVEL_PREPASS))
        return false;
    DWORD dwStep = g_dwDeltaTime;
    if ((m_nType == JOBTYPE_PAINT || m_nType == JOBTYPE_LANDSCAPE) &&
        (TownServices().ExistRain() || TownServices().ExistSnow()))
    {
        // Rain or snow halves outdoor work, but a step never falls below 5: a frame of 16 counts
        // 8, one of 8 counts 5 instead of 4.
        dwStep >>= 1;
        if (dwStep <= 4)
            dwStep = 5;
    }
    // The eight extra frames come after the weather's cut and are not halved: a paint job in rain
    // with a frame of 16 counts 8 + 128 = 136.
    if (g_nPlaySubState == PLAYSUB_LEVEL_PREPASS)
        dwStep += 8 * g_dwDeltaTime;
    return Advance(dwStep,
                   TownServices().IsDevMode() && TownServices().IsKeyDown(TOWN_FASTFORWARD_KEY));
}

bool CHouseJob::Advance(DWORD dwStep, bool bFastForward)
{
    // The last step is added whole, so the elapsed time may end past the duration; after that it
    // no longer grows.
    if (IsJobStarted() && !IsComplete())
        m_dwTime += dwStep + (bFastForward ? 7 * g_dwDeltaTime : 0);
    return IsComplete();
}

unsigned char* CHouseJob::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = Town_PutInt(p, m_nPlotIndex);
    p = Town_PutInt(p, m_nType);
    p = Town_PutInt(p, m_nData);
    p = Town_PutInt(p, m_nData2);
    p = Town_PutInt(p, m_nWorkers);
    p = Town_PutWord(p, m_dwDuration);
    p = Town_PutWord(p, m_dwTime);
    p = Town_PutInt(p, m_bStarted);
    p = Town_PutInt(p, m_nDisplayWorkers);
    p = Town_PutInt(p, m_bLightning);
    return p;
}

// Whether a job's data words fit its type.
static bool CheckJobData(int nType, int nData, int nData2)
{
    switch (nType)
    {
    case JOBTYPE_REPAIR: return Town_CheckRange("job: damage category", nData, 1, 4);
    case JOBTYPE_UPGRADE:
    case JOBTYPE_FARMUPGRADE:
        return Town_CheckRange("job: upgrade slot", nData, 0, HOUSE_NUM_UPGRADES - 1) &&
               Town_CheckRange("job: upgrade id", nData2, 0, HOUSE_MAX_UPGRADE_ID);
    case JOBTYPE_CONSTRUCT:
        return Town_CheckRange("job: model to build", nData, 1, HOUSEMODEL_NUM - 1);
    case JOBTYPE_PAINT: return Town_CheckRange("job: colour", nData, 1, 8);
    default: return true;
    }
}

const unsigned char* CHouseJob::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // The fields are read into a temporary job, which is copied over this one only after every
    // check has passed.
    CHouseJob j;
    j.m_nPlotIndex = Town_GetInt(p);
    j.m_nType = Town_GetInt(p);
    j.m_nData = Town_GetInt(p);
    j.m_nData2 = Town_GetInt(p);
    j.m_nWorkers = Town_GetInt(p);
    j.m_dwDuration = Town_GetWord(p);
    j.m_dwTime = Town_GetWord(p);
    j.m_bStarted = Town_GetWord(p) != 0;
    j.m_nDisplayWorkers = Town_GetInt(p);
    j.m_bLightning = Town_GetWord(p) != 0;
    // Type 0 is within range, so an empty job survives being saved and loaded.
    if (!Town_CheckRange("job: type", j.m_nType, 0, JOBTYPE_NUM - 1) ||
        !CheckJobData(j.m_nType, j.m_nData, j.m_nData2) ||
        !Town_CheckRange("job: staff", j.m_nWorkers, 0, 99) ||
        !Town_CheckRange("job: staff arrived", j.m_nDisplayWorkers, 0, 99))
        return nullptr;
    *this = j;
    return p;
}
