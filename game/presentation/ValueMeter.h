// A gem meter: a row of pictures of the shared set "GAME_METERS_GEM" that
// fills as a value approaches a total, animates towards its new picture and,
// when full, posts PLAYCMD_METERFULL with its type and starts again 200 ms later.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CImageSet;

#define VALUEMETER_RECORD_SIZE 52

class CValueMeter
{
public:
    CValueMeter() { Clear(); }

    // True when type 1 found its image set.
    bool Init(int x, int y, int nTotal, int nType, float fSpeed);
    void Clear();
    void Term() { Clear(); }
    void Reset();
    void SetTotal(int nTotal);
    void SetCurrent(int nValue);
    void AddCurrent(int nDelta);
    int GetTotal() const { return m_nTotal; }
    int GetCurrent() const { return m_nCurrent; }
    int GetTargetPicture() const { return m_nTargetPicture; }
    int GetShownPicture() const { return m_nShownPicture; }
    DWORD GetRefillTime() const { return m_dwRefillTime; }
    bool IsDirty() const { return m_bDirty; }
    void SetDirty(bool b = true) { m_bDirty = b; }
    void SetHidden(bool b) { m_bHidden = b; }
    void Copy(CValueMeter& other);
    bool Erase();
    void Draw(bool bAnimate);
    void Update();
    // The 52-byte record; the position behind it, null for null.
    unsigned char* Save(unsigned char* p);
    unsigned char* Load(unsigned char* p);
    // The picture for a value of a total with nPictures pictures.
    static int TargetPicture(int nCurrent, int nTotal, int nPictures);

private:
    void FindImageSet();
    void DrawPicture(int nIndex);

    int m_nType;
    int m_nTotal;
    int m_nCurrent;
    int m_nTargetPicture;
    int m_nShownPicture;
    int m_x, m_y;
    CImageSet* m_pPictures;
    bool m_bDirty;
    bool m_bHidden;
    int m_nReserved1;
    DWORD m_dwRefillTime;
    float m_fSpeed;
    int m_nReserved2;
    float m_fFraction;
};

// Helpers over the engine's sounds and the play screen's flag.
bool Utils_IsDemoPlay();
// Steps the sound fades every 5 ms until ms have passed.
void Utils_UpdateSoundEffectsSnooze(DWORD dwMs);
// Dormant (no caller).
// Fades the named sound out over ms (waiting that long); true at once with
// sound off or the sound not playing, false without such a sound.
bool Utils_QuickFadeSound(const char* pName, DWORD dwMs);
// Whether a game is being played (the play screen sets it).
extern bool g_bGameActive;
