/*
 * Creates score effects as sprites on g_Kel and animates them with logic functions that compare
 * the clock with times kept in the logic's data slots. The Score_Add functions fill those slots:
 * 66 and 67 hold start and end, 1 and 2 the x range, 3 and 4 the y range. ScoreAlphaOutLogic and
 * ScoreAlphaDestLogic read them on each run and remove their sprite at the end time.
 * ScoreNumberLogic is a parent that owns a text buffer and drives one ScoreDigitLogic child per
 * character.
 */
#include "game/presentation/LogicHelpers.h"
#include "game/presentation/ScoreSplash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/LogicMgr.h"
#include "kel32/MultiSprite.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// The digit logic's own states.
const DWORD kSpinWait = 20001;
const DWORD kSpinning = 20002;
// ScoreDigitLogic does nothing in this state; the digit rests until ScoreNumberLogic moves it to
// kSpinWait.
const DWORD kIdle = 90002;
// Delay between the starts of neighbouring digits when a counter changes.
const int kSpinStagger = 150;
const int kFadeInMs = 300;

CSprite* AddSplash(int x, int y, const char* pSetName)
{
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    CSprite* p =
        pMgr ? pMgr->AddSprite(SCORE_SPLASH_ID, x, y, SCORE_SPLASH_Z, "AniAlphaForwardLogic", 0)
             : nullptr;
    if (!p)
        return nullptr;
    p->SetImage(pSetName);
    p->SetAni("GAME_FORWARD50", 0);
    return p;
}

int RandomSplash(RECT& r, int nCount, int nMinDelay, int nMaxDelay, const char* pSetName)
{
    if (nCount < 1)
        return nCount;
    int nMade = 0;
    for (int i = 0; i < nCount; ++i)
    {
        int x = Vek_GetRandom((int)r.left, (int)r.right);
        int y = Vek_GetRandom((int)r.top, (int)r.bottom);
        CSprite* p = AddSplash(x, y, pSetName);
        if (!p)
            continue;
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        p->GetLogic()->SetTimeDelay((DWORD)Vek_GetRandom(nMinDelay, nMaxDelay));
        // Counts only the splashes really made, so the result can be lower than nCount.
        ++nMade;
    }
    return nMade;
}

// Positions of a grid line: from the low end by the step, the last of several
// at the high end; a single one in the middle.
int GridPos(int nLow, int nHigh, int nCount, int i)
{
    // Both ends count. From 0 to 100 with four positions the size is 101 and the step 101 / 3 =
    // 33, giving 0, 33, 66 and then 100.
    int nSize = nHigh - nLow + 1;
    // Must come before the last-position test, which would put a single item at the high end.
    if (nCount == 1)
        return nLow + nSize / 2;
    // Takes up the remainder that the integer step drops, so the grid reaches the far edge
    // exactly.
    if (i == nCount - 1)
        return nHigh;
    return nLow + i * (nSize / (nCount - 1));
}

// Makes a hidden item with its time window in slots 66 and 67; its logic unhides it through
// ShowAlpha once the start time has come. A null pSetName leaves the image unset.
CSprite* AddItem(int x, int y, int z, const char* pLogic, const char* pSetName, int nIndex,
                 DWORD dwStart, DWORD dwEnd)
{
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    CSprite* p = pMgr ? pMgr->AddSprite(SCORE_ITEM_ID, x, y, z, pLogic, 0) : nullptr;
    if (!p || !p->GetLogic())
        return nullptr;
    if (pSetName)
        p->SetImage(pSetName, (unsigned long)nIndex);
    p->SetDrawFlag(DRAWFLAG_HIDDEN);
    p->GetLogic()->m_aData[66] = (LONG)dwStart;
    p->GetLogic()->m_aData[67] = (LONG)dwEnd;
    return p;
}

// The value works as transparency: 255 is invisible and 0 is solid, which is why fading in runs
// from 255 to 0. It is cut to a byte, so callers must keep it within 0 to 255.
void ShowAlpha(CSprite* p, int nAlpha)
{
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    p->SetDrawFlag(DRAWFLAG_ALPHA);
    p->SetAlphaValue((BYTE)nAlpha);
}

// An item's first call sets it up; false before its start time.
bool ItemRuns(CSprite* p, CLogic* l)
{
    if (l->GetState() == LOGICSTATE_START)
    {
        l->SetState(LOGICSTATE_SHOW);
        // Slot 27 is the phase that ScoreAlphaOutLogic uses: 0 fading in, 1 fading out and rising.
        l->m_aData[27] = 0;
        p->SetFlag(OBJFLAG_NOHIT);
        l->m_aData[68] = l->m_aData[66] + kFadeInMs;
    }
    // The setup run makes this test too, so an item whose start has already passed is drawn on its
    // first run.
    return Now() >= (int)l->m_aData[66];
}

// The counter's text: the value zero-padded to the digit count, bounded by
// the buffer.
void CounterText(char* pText, LONG nValue, LONG nDigits)
{
    // printf takes a negative width as left-justify, so it is raised to 0. The upper limit leaves
    // room for the terminator. The value 42 with 5 digits gives "00042".
    int nPad = nDigits < 0                       ? 0
               : nDigits > SCORE_NUMBER_TEXT - 1 ? SCORE_NUMBER_TEXT - 1
                                                 : (int)nDigits;
    std::snprintf(pText, SCORE_NUMBER_TEXT, "%0*i", nPad, (int)nValue);
}

} // namespace

int Score_AddRandomRectangleSplash(RECT& rArea, int nCount, int nMinDelay, int nMaxDelay)
{
    return RandomSplash(rArea, nCount, nMinDelay, nMaxDelay, "GAME_SPLASH");
}

int Score_AddRandomRectangleSplash_Green(RECT& rArea, int nCount, int nMinDelay, int nMaxDelay)
{
    return RandomSplash(rArea, nCount, nMinDelay, nMaxDelay, "GAME_SPLASH_GREEN");
}

int Score_AddRectangleSplash(RECT& rArea, int nRows, int nColumns)
{
    if (nRows < 1 || nColumns < 1)
        return 0;
    for (int r = 0; r < nRows; ++r)
    {
        int y = GridPos((int)rArea.top, (int)rArea.bottom, nRows, r);
        for (int c = 0; c < nColumns; ++c)
        {
            int x = GridPos((int)rArea.left, (int)rArea.right, nColumns, c);
            // Unlike the random splashes, these are neither hidden nor delayed.
            if (CSprite* p = AddSplash(x, y, "GAME_SPLASH"))
                Utils_UpdateSpriteLogicFunction(p);
        }
    }
    // The row count comes back even if some sprites could not be made.
    return nRows;
}

bool Score_AddAlphaUpItem(int x, int y, int z, const char* pSetName, int nIndex, int nEndY,
                          DWORD dwStart, DWORD dwEnd)
{
    CSprite* p = AddItem(x, y, z, "ScoreAlphaOutLogic", pSetName, nIndex, dwStart, dwEnd);
    if (!p)
        return false;
    // Only a y range is stored, because ScoreAlphaOutLogic leaves x alone.
    p->GetLogic()->m_aData[3] = y;
    p->GetLogic()->m_aData[4] = nEndY;
    return true;
}

bool Score_AddAlphaDestItem(int x, int y, int z, const char* pSetName, int nIndex, int nDestX,
                            int nDestY, DWORD dwStart, DWORD dwEnd)
{
    CSprite* p = AddItem(x, y, z, "ScoreAlphaDestLogic", pSetName, nIndex, dwStart, dwEnd);
    if (!p)
        return false;
    CLogic* l = p->GetLogic();
    l->m_aData[1] = x;
    l->m_aData[2] = nDestX;
    l->m_aData[3] = y;
    l->m_aData[4] = nDestY;
    return true;
}

bool Score_AddAlphaUpNumber(int x, int y, int z, const char* pSetName, int nValue, int nEndY,
                            DWORD dwStart, DWORD dwEnd, bool bMoney)
{
    // Widened before the sign is dropped, because the lowest int has no positive counterpart in
    // int.
    long long llValue = nValue;
    bool bNegative = llValue < 0;
    if (bNegative)
        llValue = -llValue;
    char szText[32];
    // The text carries no sign; for money the sign goes into the choice of the "$" image below. A
    // money value of -250 gives "$250" with image 13 in front.
    std::snprintf(szText, sizeof(szText), bMoney ? "$%lld" : "%lld", llValue);
    CImageMgr* pImages = g_Kel.GetImageMgr();
    CImageSet* pSet = pImages && pSetName ? pImages->GetImageSet(pSetName) : nullptr;
    CImage* pFirst = pSet ? pSet->GetFirstImage() : nullptr;
    if (!pFirst)
        return false;
    int nLen = (int)std::strlen(szText);
    int w = pFirst->GetWidth();
    // Finds the first character's centre, taking the first image's width for all of them. With
    // width 20, three characters and x = 400 this is 400 - 30 + 10 = 380. Images 20 wide then
    // stand at 380, 401 and 422, as the one-pixel gap is not part of the centring.
    x = x - w * nLen / 2 + w / 2;
    for (int i = 0; i < nLen; ++i)
    {
        int nIndex = szText[i] - '0';
        if (szText[i] == '$')
            nIndex = bNegative ? 13 : 12;
        // A character without an image is skipped and takes up no space.
        if (CImage* pImage = pSet->GetImage(nIndex))
        {
            Score_AddAlphaUpItem(x, y, z, pSetName, nIndex, nEndY, dwStart, dwEnd);
            x += pImage->GetWidth() + 1;
        }
    }
    return true;
}

// With start 1000 and end 2000, the item turns solid from 1000 to 1300, then fades and moves from
// slot 3's y to slot 4's until 2000. An end less than 300 after the start removes it before it
// rises.
int ScoreAlphaOutLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    int nStart = (int)l->m_aData[66], nEnd = (int)l->m_aData[67];
    if (!ItemRuns(p, l))
        return 1;
    // The phase changes before drawing, so a late run goes straight to the second part.
    if (l->m_aData[27] == 0 && Now() >= nStart + kFadeInMs)
        l->m_aData[27] = 1;
    if (l->m_aData[27] == 0)
        ShowAlpha(p, Utils_ScaleToRange(nStart, nStart + kFadeInMs, 255, 0, Now()));
    else
    {
        ShowAlpha(p, Utils_ScaleToRange(nStart + kFadeInMs, nEnd, 0, 255, Now()));
        p->SetY(Utils_ScaleToRange(nStart + kFadeInMs, nEnd, (int)l->m_aData[3], (int)l->m_aData[4],
                                   Now()));
    }
    if (Now() >= nEnd)
        p->Remove();
    return 1;
}

// One window drives fade and movement together, so the image is solid at its starting point and
// gone at its destination.
int ScoreAlphaDestLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    int nStart = (int)l->m_aData[66], nEnd = (int)l->m_aData[67];
    if (!ItemRuns(p, l))
        return 1;
    ShowAlpha(p, Utils_ScaleToRange(nStart, nEnd, 0, 255, Now()));
    p->SetX(Utils_ScaleToRange(nStart, nEnd, (int)l->m_aData[1], (int)l->m_aData[2], Now()));
    p->SetY(Utils_ScaleToRange(nStart, nEnd, (int)l->m_aData[3], (int)l->m_aData[4], Now()));
    if (Now() >= nEnd)
        p->Remove();
    return 1;
}

// Slot 15 holds the value, slot 16 the digit count and slot 17 the value last shown. To change the
// counter, write slot 15; the next run notices the difference and spins the digits.
int ScoreNumberLogic(CDynamic* pObj)
{
    CMultiSprite* p = static_cast<CMultiSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    char* pText = static_cast<char*>(l->m_pData1);
    if (l->GetState() == LOGICSTATE_REMOVE)
    {
        // The buffer belongs to this logic. OBJFLAG_REMOVENOTIFY, set at the start, asks for this
        // last run; clearing the pointer keeps a later run from using freed memory.
        std::free(pText);
        l->m_pData1 = nullptr;
        return 1;
    }
    if (l->GetState() == LOGICSTATE_START)
    {
        l->SetState(LOGICSTATE_SHOW);
        p->SetFlag(OBJFLAG_NOHIT | OBJFLAG_REMOVENOTIFY);
        // Marks the first value as shown, so the digits do not spin on creation.
        l->m_aData[17] = l->m_aData[15];
        // If this fails, the state is already past the start and the null text ends each later run
        // early.
        pText = static_cast<char*>(std::calloc(SCORE_NUMBER_TEXT, 1));
        l->m_pData1 = pText;
        if (!pText)
            return 1;
        CounterText(pText, l->m_aData[15], l->m_aData[16]);
        int nLen = (int)std::strlen(pText);
        // Centres the row on the sprite's x. Three digits at x = 100 start at 100 + 15 - 46 = 69
        // and go on to 100 and 131.
        int x = p->GetX() + SCORE_DIGIT_PITCH / 2 - nLen * SCORE_DIGIT_PITCH / 2;
        for (int i = 0; i < nLen; ++i, x += SCORE_DIGIT_PITCH)
        {
            CSprite* c =
                p->AddSprite(SCORE_DIGIT_ID, x, p->GetY(), SCORE_DIGIT_Z, "ScoreDigitLogic", 0);
            if (!c || !c->GetLogic())
                continue;
            c->GetLogic()->m_aData[15] = pText[i] - '0';
            // The child's place in the text, used to find its digit again after a change. The
            // buffer it also receives is shared, so a child must not free it.
            c->GetLogic()->m_aData[16] = i;
            c->GetLogic()->m_pData1 = pText;
        }
    }
    if (l->GetState() != LOGICSTATE_SHOW || !pText)
        return 1;
    if (l->m_aData[15] != l->m_aData[17])
    {
        l->m_aData[17] = l->m_aData[15];
        CounterText(pText, l->m_aData[15], l->m_aData[16]);
        int k = 0;
        for (CSprite* c = p->GetFirstSprite(); c; c = p->GetNextSprite())
        {
            CLogic* cl = c->GetLogic();
            if (!cl)
                continue;
            LONG nIndex = cl->m_aData[16];
            if (nIndex < 0 || nIndex >= SCORE_NUMBER_TEXT)
                continue;
            LONG nDigit = pText[nIndex] - '0';
            // Digits before the first change stay still; from there on every digit spins, changed
            // or not. Going from 01250 to 01350 leaves 0 and 1 alone, starts the 3 at once, the 5
            // after 150 and the 0 after 300.
            if (k == 0 && cl->m_aData[15] == nDigit)
                continue;
            cl->m_aData[66] = Now() + k * kSpinStagger;
            cl->SetState(kSpinWait);
            cl->m_aData[15] = nDigit;
            ++k;
        }
    }
    // Comes after the new states are set, so the children's logics see them in this same run.
    p->UpdateSpriteLogics();
    return 1;
}

int ScoreDigitLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetFlag(OBJFLAG_NOHIT);
        l->SetState(kIdle);
        l->m_aData[17] = l->m_aData[15];
        break;
    // ScoreNumberLogic can set this state in mid-spin too, which starts the animation over once
    // the new time is reached.
    case kSpinWait:
        if (Now() >= (int)l->m_aData[66])
        {
            p->SetAni("GAME_LETTERSPIN", 0);
            l->SetState(kSpinning);
        }
        break;
    case kSpinning:
        p->UpdateAni();
        // A finished animation alone is not enough: the spin goes on while image 15 is showing.
        if (p->GetImageIndex() != 15 && p->IsAniFinished())
            l->SetState(kIdle);
        break;
    default: break;
    }
    return 1;
}

void ScoreSplash_AddLogics(CKel* pKel)
{
    CLogicMgr* pMgr = pKel ? pKel->GetLogicMgr() : nullptr;
    if (!pMgr)
        return;
    // The names must match the strings given to AddSprite, as in AddItem and ScoreNumberLogic.
    pMgr->AddLogic(&ScoreNumberLogic, "ScoreNumberLogic", 0);
    pMgr->AddLogic(&ScoreDigitLogic, "ScoreDigitLogic", 0);
    pMgr->AddLogic(&ScoreAlphaDestLogic, "ScoreAlphaDestLogic", 0);
    pMgr->AddLogic(&ScoreAlphaOutLogic, "ScoreAlphaOutLogic", 0);
}
