/*
 * Produces repeatable pseudo-random integers from a 64-bit state, and draws values from a range
 * without repeats. CVekRandSource holds one sequence and has no lock; the Vek_ functions share a
 * single source behind a mutex. CVekRandom takes its numbers from the source it was given or, when
 * that is null, from the shared one, and marks the values it has handed out. The same seed and the
 * same order of calls give the same numbers.
 */
#include "lib/VekRandom/VekRandom.h"

#include <cstring>
#include <mutex>

namespace
{

// A permuted congruential generator (32-bit output from 64-bit state): small,
// fast, and the same sequence everywhere.
const uint64_t kMultiplier = 6364136223846793005ULL;
const uint64_t kIncrement = 1442695040888963407ULL;

uint32_t Step(uint64_t& state)
{
    uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// low .. high by the rule of Vek_GetRandom(low, high), from raw values of next.
template <typename Next>
int RangeFrom(int low, int high, Next next)
{
    int64_t count = static_cast<int64_t>(high) - static_cast<int64_t>(low) + 1;
    if (count < 0)
        return low;
    int raw = next();
    // Reached when high is low - 1, as in GetRandom(-1): the lowest bit picks one of the two ends.
    if (count == 0)
        return (raw & 1) ? high : low;
    // raw is never negative, so the remainder is 0 to count - 1: the range 5 to 8 with raw 10
    // gives 5 + 10 % 4 = 7.
    return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(raw) % count);
}

std::mutex s_lock;
CVekRandSource s_source;

} // namespace

CVekRandSource::CVekRandSource()
{
    m_qwState = 0;
    m_bSeeded = false;
}

void CVekRandSource::SRand(unsigned int seed)
{
    m_qwState = 0;
    Step(m_qwState);
    m_qwState += seed;
    Step(m_qwState);
    m_bSeeded = true;
}

int CVekRandSource::Rand()
{
    if (!m_bSeeded)
        SRand(1);
    return static_cast<int>(Step(m_qwState) >> 1);
}

int CVekRandSource::GetRandom(int max)
{
    if (max < -1)
        return 0;
    return GetRandom(0, max);
}

int CVekRandSource::GetRandom(int low, int high)
{
    return RangeFrom(low, high, [this] { return Rand(); });
}

bool CVekRandSource::IsRandomChance(int percent)
{
    return Rand() % 100 < percent;
}

uint64_t CVekRandSource::GetState() const
{
    if (m_bSeeded)
        return m_qwState;
    CVekRandSource first;
    first.SRand(1);
    return first.m_qwState;
}

void CVekRandSource::SetState(uint64_t qwState)
{
    m_qwState = qwState;
    m_bSeeded = true;
}

void Vek_SRand(unsigned int seed)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_source.SRand(seed);
}

int Vek_Rand()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_source.Rand();
}

void Vek_Randomize(unsigned int seed)
{
    Vek_SRand(seed);
}

int Vek_GetRandom()
{
    return Vek_Rand();
}

int Vek_GetRandom(int max)
{
    if (max < -1)
        return 0;
    return Vek_GetRandom(0, max);
}

int Vek_GetRandom(int low, int high)
{
    // The lock is taken inside Vek_Rand for the draw; holding s_lock here as well would deadlock,
    // as std::mutex is not recursive.
    return RangeFrom(low, high, [] { return Vek_Rand(); });
}

bool Vek_IsRandomChance(int percent)
{
    return Vek_Rand() % 100 < percent;
}

CVekRandom::CVekRandom(CVekRandSource* pSource)
{
    m_pSource = pSource;
    std::memset(m_anValues, 0, sizeof(m_anValues));
    std::memset(m_abUsed, 0, sizeof(m_abUsed));
    m_nLow = 0;
    m_nHigh = 0;
    m_nCount = 0;
}

int CVekRandom::NextRaw()
{
    return m_pSource ? m_pSource->Rand() : Vek_Rand();
}

int CVekRandom::DrawRange(int low, int high)
{
    return m_pSource ? m_pSource->GetRandom(low, high) : Vek_GetRandom(low, high);
}

bool CVekRandom::Init(int low, int high)
{
    int64_t count = static_cast<int64_t>(high) - static_cast<int64_t>(low) + 1;
    if (count < 1 || count > VEKRANDOM_MAX_VALUES)
        return false;
    m_nLow = low;
    m_nHigh = high;
    m_nCount = static_cast<int32_t>(count);
    for (int32_t i = 0; i < m_nCount; i++)
        m_anValues[i] = low + i;
    ResetUnique();
    // Uses up one number of the source; without this draw the values that follow would shift by
    // one.
    NextRaw();
    return true;
}

int CVekRandom::GetRandomValue()
{
    return DrawRange(m_nLow, m_nHigh);
}

int CVekRandom::GetUniqueValue(int fallback, bool resetWhenExhausted)
{
    if (!IsInitialized())
        return fallback;
    for (int pass = 0; pass < 2; pass++)
    {
        int v = GetRandomValue();
        // Starts at a random slot and walks round to the next unused one, so one draw per pass is
        // enough. With 1 to 4 and 3 used, drawing 3 returns 4. After a reset the second pass finds
        // its slot at once.
        int32_t i = v - m_nLow;
        for (int32_t step = 0; step < m_nCount; step++)
        {
            if (!m_abUsed[i])
            {
                m_abUsed[i] = 1;
                return m_anValues[i];
            }
            if (++i >= m_nCount)
                i = 0;
        }
        if (!resetWhenExhausted)
            return fallback;
        ResetUnique();
    }
    return fallback;
}

void CVekRandom::ResetUnique()
{
    std::memset(m_abUsed, 0, sizeof(m_abUsed));
}
