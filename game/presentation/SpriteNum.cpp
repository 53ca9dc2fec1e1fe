/*
 * Turns a number or a time into text and shows it with one child sprite per character. Init stores
 * the value, registers the logic pair and calls InitParts, which makes the hidden children, lists
 * the number in an engine and runs the first Update. From then on the parent logic calls Update,
 * which gets the text from the subclass through FormatValue and places the children. Each class
 * has its own one-shot engine pointer, set before CreateNew and cleared by it.
 */
#include "game/presentation/SpriteNum.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "game/core/GameMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/LogicMgr.h"
#include "platform/PlatBytes.h"

// The engine whose object manager takes the next CSpriteNum made by CreateNew; null stands for
// g_Kel.
CKel* s_pOneShotKelUse = nullptr;
CKel* s_pOneShotKelUse64 = nullptr;

namespace
{

// The time display's own one-shot engine.
CKel* s_pOneShotKelUseTime = nullptr;

// Runs one frame of a number. The START branch falls through to the SHOW test, so the digits are
// laid out in the very call that starts the object. The casts are unchecked: an object given one
// of the parent logics has to be a CSpriteNumBase.
int SpriteNumParent(CDynamic* pObj)
{
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_START)
    {
        l->SetState(LOGICSTATE_SHOW);
        static_cast<CSpriteNumBase*>(pObj)->SetFlag(SPRITENUM_STARTED);
    }
    if (l->GetState() == LOGICSTATE_SHOW)
    {
        CSpriteNumBase* p = static_cast<CSpriteNumBase*>(pObj);
        p->Update();
        p->UpdateSpriteLogics();
    }
    return 1;
}

int SpriteNumDigit(CDynamic*)
{
    return 1;
}

int SpriteNumParentLogic(CDynamic* pObj)
{
    return SpriteNumParent(pObj);
}
int SpriteNum64ParentLogic(CDynamic* pObj)
{
    return SpriteNumParent(pObj);
}
int SpriteTimeNumParentLogic(CDynamic* pObj)
{
    return SpriteNumParent(pObj);
}
int SpriteNumDigitLogic(CDynamic* pObj)
{
    return SpriteNumDigit(pObj);
}
int SpriteNum64DigitLogic(CDynamic* pObj)
{
    return SpriteNumDigit(pObj);
}
int SpriteTimeNumDigitLogic(CDynamic* pObj)
{
    return SpriteNumDigit(pObj);
}

// Registers the pair once per run (and again on an engine started anew).
void RegisterOnce(bool& bOneShot, const char* pParent, LogicFunction pfnParent, const char* pDigit,
                  LogicFunction pfnDigit)
{
    CLogicMgr* pMgr = g_Kel.GetLogicMgr();
    // The flag lasts for the whole run while the engine's logics may not, so the parent name is
    // looked up as well. With no manager the flag is left alone and the next Init tries again. The
    // parent stands for both names, as the two are added together.
    if (!pMgr || (bOneShot && pMgr->GetLogic(pParent)))
        return;
    bOneShot = true;
    pMgr->AddLogic(pfnParent, pParent, 0);
    pMgr->AddLogic(pfnDigit, pDigit, 0);
}

CDynamic* FindByID(CKel* pKel, DWORD id)
{
    CDynamicMgr* pMgr = pKel ? pKel->GetDynamicMgr() : nullptr;
    if (!pMgr)
        return nullptr;
    for (CDynamic* p = pMgr->GetFirstDynamic(); p; p = pMgr->GetNextDynamic())
        if (p->GetID() == id)
            return p;
    return nullptr;
}

BOOL RemoveFirstByID(CKel* pKel, DWORD id)
{
    CDynamic* p = FindByID(pKel, id);
    if (!p)
        return FALSE;
    p->Remove();
    return TRUE;
}

// Appends "S" and puts "P" in front, as the flags ask, within the buffer.
void Decorate(char* pText, DWORD dwFlags)
{
    // Needs room for the letter and the ending zero: after 62 characters S goes to index 62 and
    // the zero to 63, while a text of 63 is left without its S.
    if (dwFlags & SPRITENUM_SUFFIX)
    {
        size_t n = std::strlen(pText);
        if (n + 1 < SPRITENUM_TEXT_SIZE)
        {
            pText[n] = 'S';
            pText[n + 1] = 0;
        }
    }
    if (dwFlags & SPRITENUM_PREFIX)
    {
        // "P" and the text, cut to the buffer.
        size_t n = std::strlen(pText);
        if (n + 1 >= SPRITENUM_TEXT_SIZE)
            n = SPRITENUM_TEXT_SIZE - 2;
        std::memmove(pText + 1, pText, n);
        pText[0] = 'P';
        pText[n + 1] = 0;
    }
}

// Ends a CreateNew. The one-shot pointer is cleared whether or not Init succeeded, so it steers a
// single creation; this must come after Init, which reads it. A number that failed is deleted and
// the caller gets null.
template <class T>
T* Create(T* p, CKel*& pOneShot, bool bOk)
{
    pOneShot = nullptr;
    if (bOk)
        return p;
    delete p;
    return nullptr;
}

} // namespace

// ---- the shared part

CSpriteNumBase::CSpriteNumBase(int nChildren, int nSignImage)
    : CMultiSprite(&g_Kel, 0, 0), m_nChildren(nChildren), m_nSignImage(nSignImage)
{
    m_szText[0] = 0;
    m_nLastX = m_nLastY = 0;
    Clear();
}

// Keeps m_nChildren, which InitParts reads to know how many sprites to make. InitParts does not
// call this, so an image chosen with SetPrefixImage before Init still holds after it.
void CSpriteNumBase::Clear()
{
    m_nPad = 0;
    m_nSpacing = 0;
    m_dwFlags = 0;
    m_nSuffixImage = 10;
    m_nCommaImage = 11;
    m_nPrefixImage = 12;
    m_nSignImage = 13;
}

void CSpriteNumBase::Term()
{
    CMultiSprite::Term();
    Clear();
}

// Acts on the children that exist now, so it has no effect before Init has made them. Only the low
// byte of nAlpha counts: 300 gives 44.
void CSpriteNumBase::SetAlphaValues(bool bOn, int nAlpha)
{
    for (CSprite* c = GetFirstSprite(); c; c = GetNextSprite())
    {
        if (bOn)
        {
            c->SetDrawFlag(DRAWFLAG_ALPHA);
            c->SetAlphaValue((BYTE)(nAlpha & 0xFF));
        }
        else
            c->ClearDrawFlag(DRAWFLAG_ALPHA);
    }
}

void CSpriteNumBase::SetLastCoord()
{
    m_nLastX = GetX();
    m_nLastY = GetY();
}

// Gives the room a character takes: its picture's width plus the spacing, or 0 if the set has no
// image 0. A character without a case of its own is measured as the digit 0. The choices have to
// match those in Update, or pictures would be placed by the wrong widths.
int CSpriteNumBase::CalcImageWidthForChar(char c)
{
    CImageSet* pSet = GetImageSet();
    if (!pSet || !pSet->GetImage(0))
        return 0;
    int nIndex = 0;
    if (c == ' ' || (c >= '0' && c <= '9'))
        nIndex = c == ' ' ? 0 : c - '0';
    else if (c == ',' && SignChar() != ':')
        nIndex = m_nCommaImage;
    else if (c != 0 && c == SignChar())
        nIndex = m_nSignImage;
    else if (c == 'S')
        nIndex = m_nSuffixImage;
    else if (c == 'P')
        nIndex = m_nPrefixImage;
    CImage* pImage = pSet->GetImage(nIndex);
    return (pImage ? pImage->GetWidth() : 0) + m_nSpacing;
}

int CSpriteNumBase::PictureWidth(char c)
{
    return CalcImageWidthForChar(c) -
           (GetImageSet() && GetImageSet()->GetImage(0) ? m_nSpacing : 0);
}

int CSpriteNumBase::CalcImageWidthForString(const char* pText)
{
    int w = 0;
    for (const char* p = pText; p && *p; ++p)
        w += CalcImageWidthForChar(*p);
    return w;
}

// Rebuilds the display from the value on each call, so a setter need only change its field. All
// children are hidden first, which leaves those past the end of the text unseen. Text longer than
// the row of children is cut off at its end.
void CSpriteNumBase::Update()
{
    // The text.
    for (CSprite* c = GetFirstSprite(); c; c = GetNextSprite())
        c->SetDrawFlag(DRAWFLAG_HIDDEN);
    bool bZero = false;
    char szText[SPRITENUM_TEXT_SIZE];
    szText[0] = 0;
    FormatValue(szText, &bZero);
    Decorate(szText, m_dwFlags);
    std::memcpy(m_szText, szText, sizeof(m_szText));

    // The first character's left edge: centred, the last character's
    // centre on x, or the first's.
    int n = (int)std::strlen(szText);
    int W = CalcImageWidthForString(szText);
    int x = GetX(), y = GetY();
    // With pictures 10 wide, spacing 2, text 123 and x at 100, W is 36. Centred, the row starts at
    // 82. To the right it starts at 100 - 36 + (12 - 5) = 71, so the last picture begins at 95 and
    // has its centre on 100. SPRITENUM_CENTER wins when both flags are set.
    if (m_dwFlags & SPRITENUM_CENTER)
        x -= W / 2;
    else if (m_dwFlags & SPRITENUM_RIGHT)
        x = x - W +
            (n ? CalcImageWidthForChar(szText[n - 1]) - PictureWidth(szText[n - 1]) / 2 : 0);
    else if (n)
        x -= PictureWidth(szText[0]) / 2;

    // The characters, one child each, each picture's left edge where the
    // one before ends: halving odd widths would leave gaps and overlaps.
    bool bLeading = true;
    CSprite* c = GetFirstSprite();
    for (int i = 0; i < n && c; ++i, c = GetNextSprite())
    {
        c->SetX(x + PictureWidth(szText[i]) / 2);
        c->SetY(y);
        x += CalcImageWidthForChar(szText[i]);
        c->SetClipRect(GetClipRect());
        // Padding spaces become zeros here: 42 padded to 5 is three spaces and 42 in the text, and
        // 00042 on screen.
        char ch = szText[i] == ' ' ? '0' : szText[i];
        int d = ch - '0';
        if (d != 0)
            bLeading = false;
        int nIndex = d;
        if (ch == ',' && SignChar() != ':')
            nIndex = m_nCommaImage;
        else if (SignChar() && ch == SignChar())
            nIndex = m_nSignImage;
        else if (ch == 'S')
            nIndex = m_nSuffixImage;
        else if (ch == 'P')
            nIndex = m_nPrefixImage;
        if (GetImageSet())
            c->SetImage(GetImageSet(), (unsigned long)nIndex);
        c->ClearDrawFlag(DRAWFLAG_HIDDEN);
        // Leading zeros are hidden unless padding was asked for or the value is 0, which would
        // otherwise show nothing. Under SPRITENUM_HIDDEN the children are still placed, so
        // clearing the flag takes effect at the next Update.
        if ((bLeading && !(m_dwFlags & SPRITENUM_PAD) && !bZero) || (m_dwFlags & SPRITENUM_HIDDEN))
            c->SetDrawFlag(DRAWFLAG_HIDDEN);
    }
}

// The caller must have stored the value and registered the logics, because the parent logic is
// looked up by name and the closing Update formats the value. Image set and logic come from g_Kel
// even if pOneShot names the engine that will hold the number.
bool CSpriteNumBase::InitParts(DWORD id, const char* pSetName, int x, int y, int z, int nPad,
                               int nSpacing, DWORD dwFlags, const char* pParentLogic,
                               const char* pDigitLogic, CKel* pOneShot)
{
    m_nPad = nPad;
    m_nSpacing = nSpacing;
    m_dwFlags = dwFlags;
    CImageSet* pSet = g_Kel.GetImageMgr() ? g_Kel.GetImageMgr()->GetImageSet(pSetName) : nullptr;
    CLogic* pLogic = g_Kel.GetLogicMgr() ? g_Kel.GetLogicMgr()->GetLogic(pParentLogic) : nullptr;
    if (!pSet || !pLogic || !CMultiSprite::Init(x, y, z, pLogic))
        return false;
    SetImage(pSet);
    SetID(id);
    // The children first: a number that cannot be made is never listed.
    for (int i = 0; i < m_nChildren; ++i)
    {
        CSprite* c = AddSprite(SPRITENUM_DIGIT_ID, x, y, z, pDigitLogic, 0);
        if (!c)
            return false;
        c->SetDrawFlag(DRAWFLAG_HIDDEN);
    }
    CKel* pKel = pOneShot ? pOneShot : &g_Kel;
    if (!pKel->GetDynamicMgr() || !pKel->GetDynamicMgr()->AddSprite(this))
        return false;
    Update();
    return true;
}

BOOL CSpriteNumBase::RemoveByID(CKel* pKel, DWORD id)
{
    return RemoveFirstByID(pKel, id);
}

CDynamic* CSpriteNumBase::GetByID(CKel* pKel, DWORD id)
{
    return FindByID(pKel, id);
}

unsigned char* CSpriteNumBase::SaveHead(unsigned char* p) const
{
    plat::SetLe32(p, m_dwFlags);
    return p + 4;
}

// Writes 136 bytes: padding, spacing and a name field filled with zeros first. At most 127
// characters of the name are copied, so the field ends in a zero, which LoadTail insists on.
unsigned char* CSpriteNumBase::SaveTail(unsigned char* p) const
{
    plat::SetLe32(p, (uint32_t)m_nPad);
    plat::SetLe32(p + 4, (uint32_t)m_nSpacing);
    std::memset(p + 8, 0, SPRITENUM_NAME_SIZE);
    if (GetImageSet() && GetImageSet()->GetName())
        std::strncpy((char*)p + 8, GetImageSet()->GetName(), SPRITENUM_NAME_SIZE - 1);
    return p + 8 + SPRITENUM_NAME_SIZE;
}

// Checks the name before it writes a field, so a record that is turned down leaves the number as
// it was; the Load methods call this before they set flags and value for the same reason.
unsigned char* CSpriteNumBase::LoadTail(unsigned char* p)
{
    if (!std::memchr(p + 8, 0, SPRITENUM_NAME_SIZE))
        return nullptr;
    m_nPad = (int)plat::GetLe32(p);
    m_nSpacing = (int)plat::GetLe32(p + 4);
    const char* pName = (const char*)p + 8;
    CImageSet* pSet = nullptr;
    if (*pName && g_Kel.IsValid() && g_Kel.GetImageMgr())
        pSet = g_Kel.GetImageMgr()->GetImageSet(pName);
    m_pImageSet = pSet;
    return p + 8 + SPRITENUM_NAME_SIZE;
}

// ---- CSpriteNum

CSpriteNum::CSpriteNum() : CSpriteNumBase(18, 13), m_nValue(0) {}

void CSpriteNum::FormatValue(char* pText, bool* pZero)
{
    int v = m_nValue;
    // Negates in unsigned arithmetic, where the lowest int does not overflow: -2147483648 comes
    // back as itself and keeps its minus sign.
    if ((m_dwFlags & SPRITENUM_ABS) && v < 0)
        v = (int)(0u - (unsigned)v);
    *pZero = v == 0;
    // Commas win over padding: with both flags the text is not widened to m_nPad. A negative width
    // is kept from the format, as it would align the text to the left.
    if (m_dwFlags & SPRITENUM_COMMAS)
        Utils_FormatNumberStringWithCommas(pText, SPRITENUM_TEXT_SIZE, v, ",");
    else if ((m_dwFlags & SPRITENUM_PAD) && m_nPad > 0)
        std::snprintf(pText, SPRITENUM_TEXT_SIZE, "%*i", m_nPad, v);
    else
        std::snprintf(pText, SPRITENUM_TEXT_SIZE, "%i", v);
}

bool CSpriteNum::Init(int id, int value, const char* pSetName, int x, int y, int z, int nPad,
                      int nSpacing, int nFlags)
{
    static bool bOneShot = false;
    if (!pSetName)
        return false;
    m_nValue = value;
    RegisterOnce(bOneShot, "SpriteNumParentLogic", SpriteNumParentLogic, "SpriteNumDigitLogic",
                 SpriteNumDigitLogic);
    return InitParts((DWORD)id, pSetName, x, y, z, nPad, nSpacing, (DWORD)nFlags,
                     "SpriteNumParentLogic", "SpriteNumDigitLogic", s_pOneShotKelUse);
}

CSpriteNum* CSpriteNum::CreateNew(int id, int value, const char* pSetName, int x, int y, int z,
                                  int nPad, int nSpacing, int nFlags)
{
    CSpriteNum* p = new CSpriteNum;
    bool bOk = p->Init(id, value, pSetName, x, y, z, nPad, nSpacing, nFlags);
    return Create(p, s_pOneShotKelUse, bOk);
}

void CSpriteNum::SetOneShotKelUse(CKel* pKel)
{
    s_pOneShotKelUse = pKel;
}

// Position and id are not in the record, so the number that loads it keeps its own.
unsigned char* CSpriteNum::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = SaveHead(p);
    plat::SetLe32(p, (uint32_t)m_nValue);
    return SaveTail(p + 4);
}

unsigned char* CSpriteNum::Load(unsigned char* p)
{
    if (!p || !LoadTail(p + 8))
        return nullptr;
    m_dwFlags = plat::GetLe32(p);
    m_nValue = (int)plat::GetLe32(p + 4);
    return p + 144;
}

// ---- CSpriteNum64

CSpriteNum64::CSpriteNum64() : CSpriteNumBase(18, 13), m_llValue(0) {}

void CSpriteNum64::FormatValue(char* pText, bool* pZero)
{
    *pZero = m_llValue == 0;
    if (m_dwFlags & SPRITENUM_COMMAS)
        Utils_FormatNumberStringWithCommas64(pText, SPRITENUM_TEXT_SIZE, m_llValue, ",");
    else if ((m_dwFlags & SPRITENUM_PAD) && m_nPad > 0)
        std::snprintf(pText, SPRITENUM_TEXT_SIZE, "%*lli", m_nPad, m_llValue);
    else
        std::snprintf(pText, SPRITENUM_TEXT_SIZE, "%lli", m_llValue);
}

bool CSpriteNum64::Init(int id, long long value, const char* pSetName, int x, int y, int z,
                        int nPad, int nSpacing, int nFlags)
{
    static bool bOneShot = false;
    if (!pSetName)
        return false;
    m_llValue = value;
    RegisterOnce(bOneShot, "SpriteNum64ParentLogic", SpriteNum64ParentLogic,
                 "SpriteNum64DigitLogic", SpriteNum64DigitLogic);
    return InitParts((DWORD)id, pSetName, x, y, z, nPad, nSpacing, (DWORD)nFlags,
                     "SpriteNum64ParentLogic", "SpriteNum64DigitLogic", s_pOneShotKelUse64);
}

CSpriteNum64* CSpriteNum64::CreateNew(int id, long long value, const char* pSetName, int x, int y,
                                      int z, int nPad, int nSpacing, int nFlags)
{
    CSpriteNum64* p = new CSpriteNum64;
    bool bOk = p->Init(id, value, pSetName, x, y, z, nPad, nSpacing, nFlags);
    return Create(p, s_pOneShotKelUse64, bOk);
}

void CSpriteNum64::SetOneShotKelUse(CKel* pKel)
{
    s_pOneShotKelUse64 = pKel;
}

unsigned char* CSpriteNum64::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = SaveHead(p);
    // The value goes out as two 32-bit halves, the low one first: 4294967298 is written as 2 and
    // then 1.
    plat::SetLe32(p, (uint32_t)((uint64_t)m_llValue & 0xFFFFFFFFu));
    plat::SetLe32(p + 4, (uint32_t)((uint64_t)m_llValue >> 32));
    return SaveTail(p + 8);
}

unsigned char* CSpriteNum64::Load(unsigned char* p)
{
    if (!p || !LoadTail(p + 12))
        return nullptr;
    m_dwFlags = plat::GetLe32(p);
    m_llValue = (long long)((uint64_t)plat::GetLe32(p + 4) | (uint64_t)plat::GetLe32(p + 8) << 32);
    return p + 148;
}

// ---- CSpriteTimeNum

CSpriteTimeNum::CSpriteTimeNum() : CSpriteNumBase(12, 13), m_dwValue(0) {}

void CSpriteTimeNum::FormatValue(char* pText, bool* pZero)
{
    *pZero = m_dwValue == 0;
    Utils_FormatTimeFromMS(pText, SPRITENUM_TEXT_SIZE, m_dwValue);
}

bool CSpriteTimeNum::Init(int id, unsigned long ms, const char* pSetName, int x, int y, int z,
                          int nPad, int nSpacing, int nFlags)
{
    static bool bOneShot = false;
    if (!pSetName)
        return false;
    // Keeps the low 32 bits, the width of the field and of its place in the record; that covers
    // about 49 days.
    m_dwValue = (uint32_t)ms;
    RegisterOnce(bOneShot, "SpriteTimeNumParentLogic", SpriteTimeNumParentLogic,
                 "SpriteTimeNumDigitLogic", SpriteTimeNumDigitLogic);
    return InitParts((DWORD)id, pSetName, x, y, z, nPad, nSpacing, (DWORD)nFlags,
                     "SpriteTimeNumParentLogic", "SpriteTimeNumDigitLogic", s_pOneShotKelUseTime);
}

CSpriteTimeNum* CSpriteTimeNum::CreateNew(int id, unsigned long ms, const char* pSetName, int x,
                                          int y, int z, int nPad, int nSpacing, int nFlags)
{
    CSpriteTimeNum* p = new CSpriteTimeNum;
    bool bOk = p->Init(id, ms, pSetName, x, y, z, nPad, nSpacing, nFlags);
    return Create(p, s_pOneShotKelUseTime, bOk);
}

void CSpriteTimeNum::SetOneShotKelUse(CKel* pKel)
{
    s_pOneShotKelUseTime = pKel;
}

unsigned char* CSpriteTimeNum::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = SaveHead(p);
    plat::SetLe32(p, m_dwValue);
    return SaveTail(p + 4);
}

unsigned char* CSpriteTimeNum::Load(unsigned char* p)
{
    if (!p || !LoadTail(p + 8))
        return nullptr;
    m_dwFlags = plat::GetLe32(p);
    m_dwValue = plat::GetLe32(p + 4);
    return p + 144;
}
