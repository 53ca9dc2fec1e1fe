// The bar's tab slots: money, workers, materials, farmers and the plot tab,
// each with a header sprite at its place, a working image set whose header
// frames carry the tab's name and count, a clean twin without texts, and a
// lock.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/levels/BarTypes.h"

class CImageSet;
class CImage;
struct VekFontInfo_struct;

#define BARTAB_NUM_SLOTS 7
#define BARTAB_HEADER_SPRITE_ID 40012
#define BARTAB_HEADER_Y 618
#define BARTAB_RECORD_SIZE 16
#define BARTABMGR_RECORD_SIZE (4 + BARTAB_NUM_SLOTS * BARTAB_RECORD_SIZE)
// The longest formatted count line of a header.
#define BARTAB_LINE_MAX 63

class CBarTab
{
public:
    CBarTab();
    ~CBarTab();

    bool Init(int nType, int x, int y);
    void Term();
    void Clear();
    bool AddHeaderSprite();
    bool RemoveHeaderSprite();

    CImageSet* GetImageSet() const;
    CImageSet* GetCleanImageSet() const;
    CImage* GetImage(int nFrame) const;
    // Dormant (no caller).
    CImage* GetCleanImage(int nFrame) const;
    bool CleanHeaderImages();
    bool DrawTextOnHeaderImages();
    bool DrawTextOnHeaderImages(const char* pszLine1, const char* pszLine2);
    bool DrawVkfTextOnHeaderImages(const char* pszKey, const char* pszLine2);
    bool DrawTextOnHeaderImages(RECT& rc, const char* psz, VekFontInfo_struct* pInfo);
    bool DrawVkfTextOnHeaderImages(RECT& rc, const char* pszKey, VekFontInfo_struct* pInfo);
    bool DrawTextOnHeaders_Money();
    bool DrawTextOnHeaders_Workers();
    bool DrawTextOnHeaders_Materials();
    bool DrawTextOnHeaders_Farmers();

    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

    int GetType() const { return m_nTabType; }
    int GetHeaderX() const { return m_nHeaderX; }
    int GetHeaderY() const { return m_nHeaderY; }
    DWORD GetHeaderBrand() const { return m_dwHeaderBrand; }
    bool IsLocked() const { return m_bLocked; }
    void SetLocked() { m_bLocked = true; }
    void SetUnlocked() { m_bLocked = false; }

    // The line a worker or farmer template makes of its two counts: exactly
    // two integer conversions, cut at 63 characters; else empty (logged).
    static void FormatCountLine(char (&out)[BARTAB_LINE_MAX + 1], const char* pszTemplateKey,
                                int nTotal, int nAvailable);

private:
    bool DrawCountHeader(const char* pszNameKey, const char* pszTemplateKey, int nTotal,
                         int nAvailable);

    int m_nTabType;
    int m_nHeaderX;
    int m_nHeaderY;
    DWORD m_dwHeaderBrand;
    bool m_bLocked;
};

class CBarTabMgr
{
public:
    CBarTabMgr();
    ~CBarTabMgr();

    bool Init();
    void Term();
    void Clear();
    CBarTab* GetTab(int nType);
    void LockAllTabs(int nExceptType);
    void UnlockAllTabs();
    void UnlockTab(int nType);
    bool DrawTextOnHeaderImages(int nType);
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);
    // Whether a record is one Load takes; nothing changes.
    static bool CheckRecord(const unsigned char* p);
    bool IsInitialised() const { return m_bInitialised; }

private:
    bool m_bInitialised;
    CBarTab m_aTabs[BARTAB_NUM_SLOTS];
};
