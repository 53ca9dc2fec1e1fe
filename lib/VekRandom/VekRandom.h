// Random numbers of the base library.
//
// The process-wide generator (Vek_Rand / Vek_SRand) stands in for the C
// library's rand and srand: same contract (values 0 .. VEK_RAND_MAX,
// srand-style reseeding, the sequence of a seed repeats), but the same sequence
// on every platform. CVekRandSource is the same generator with a state of its
// own, for a part of the game whose draws must not depend on anyone else's.
#pragma once

#include <cstdint>

#define VEK_RAND_MAX 0x7FFFFFFF

// One generator with its own state. The draws follow the rules of the free
// functions below of the same names. Not locked: one owner draws from it.
class CVekRandSource
{
public:
    // Behaves as if seeded with 1.
    CVekRandSource();

    void SRand(unsigned int seed);
    int Rand();
    int GetRandom(int max);
    int GetRandom(int low, int high);
    bool IsRandomChance(int percent);
    // The generator's position, for SetState to return to; an unseeded one
    // reports the position of seed 1.
    uint64_t GetState() const;
    void SetState(uint64_t qwState);

private:
    uint64_t m_qwState;
    bool m_bSeeded;
};

// The generator. Vek_SRand reseeds it (like srand); before any call it behaves
// as if seeded with 1. Vek_Rand returns the next raw value, 0 .. VEK_RAND_MAX.
// Thread-safe, but the game draws from it on the main thread only.
void Vek_SRand(unsigned int seed);
int Vek_Rand();

// Seeds the generator (same as Vek_SRand).
void Vek_Randomize(unsigned int seed);

// The next raw value of the generator.
int Vek_GetRandom();

// 0 .. max inclusive. For max = -1, -1 or 0 at even odds. A max below -1 is
// refused and gives 0.
int Vek_GetRandom(int max);

// low .. high inclusive: low + raw value modulo (high - low + 1). When low is
// high + 1 (an empty range), low or high at even odds. A range with high below
// low - 1 is refused and gives low.
int Vek_GetRandom(int low, int high);

// True when raw value modulo 100 is below percent: 0 never, 100 always.
bool Vek_IsRandomChance(int percent);

// Draw without repetition over a range of at most VEKRANDOM_MAX_VALUES values:
// every value is handed out once before any repeats. It draws from the given
// source, or from the process-wide generator when that is null.
#define VEKRANDOM_MAX_VALUES 4096

class CVekRandom
{
public:
    explicit CVekRandom(CVekRandSource* pSource = nullptr);

    // The source of later draws (null: the process-wide generator).
    void SetSource(CVekRandSource* pSource) { m_pSource = pSource; }

    // False, changing nothing, when the range holds more than 4,096 values or
    // no value at all (high below low). Otherwise stores the range, clears the
    // used flags, draws and discards one raw value and returns true.
    bool Init(int low, int high);

    // A value of the range, by the rule of Vek_GetRandom(low, high).
    int GetRandomValue();

    // A value not handed out since the last reset. When all are used: with
    // resetWhenExhausted the flags are cleared and a new cycle begins,
    // otherwise fallback is returned. Not initialised: fallback.
    int GetUniqueValue(int fallback, bool resetWhenExhausted);

    // Clears all used flags.
    void ResetUnique();

    bool IsInitialized() const { return m_nCount > 0; }

    int GetLow() const { return m_nLow; }
    int GetHigh() const { return m_nHigh; }
    int GetCount() const { return m_nCount; }

private:
    int NextRaw();
    int DrawRange(int low, int high);

    CVekRandSource* m_pSource;
    int32_t m_anValues[VEKRANDOM_MAX_VALUES];
    unsigned char m_abUsed[VEKRANDOM_MAX_VALUES];
    int32_t m_nLow;
    int32_t m_nHigh;
    int32_t m_nCount;
};
