// One mail card: its text, money, level range, kind and trigger goal, and
// its record.
#include <cstring>

#include "cpp/UtilsText.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/play/MailMgr.h"
#include "game/town/TownRecord.h"

// Clear and not Term, because m_pTrigger holds no valid pointer yet to delete.
CMailItem::CMailItem()
{
    Clear();
}

CMailItem::~CMailItem()
{
    Term();
}

// Refuses a null text before touching the card. Otherwise the old contents and trigger go, so a
// trigger has to be set after this call, and pText must not point into this card's own text, which
// Term wipes.
bool CMailItem::Init(const char* pText, int nMoney, int nMinLevel, int nMaxLevel, int nFontAdj,
                     bool bChance)
{
    if (!pText)
        return false;
    Term();
    Vek_StrCopy(m_szText, MAIL_MAX_TEXT + 1, pText);
    m_nMoney = nMoney;
    m_nMinLevel = nMinLevel;
    m_nMaxLevel = nMaxLevel;
    m_nFontAdj = nFontAdj;
    m_bChance = bChance;
    m_nUseCount = 0;
    return true;
}

// Leaves the trigger behind, as two cards owning one goal would both delete it. A trigger held
// here would be lost undeleted, so call Term first.
void CMailItem::Copy(const CMailItem& item)
{
    std::memcpy(m_szText, item.m_szText, sizeof(m_szText));
    m_nMoney = item.m_nMoney;
    m_nMinLevel = item.m_nMinLevel;
    m_nMaxLevel = item.m_nMaxLevel;
    m_nFontAdj = item.m_nFontAdj;
    m_nUseCount = item.m_nUseCount;
    m_bChance = item.m_bChance;
    m_pTrigger = nullptr;
}

bool CMailItem::IsTriggerMet()
{
    // A card without a trigger counts as met; callers that want triggered cards must ask
    // ExistTrigger too.
    if (!m_pTrigger)
        return true;
    m_pTrigger->Update(false);
    return m_pTrigger->IsMet();
}

size_t CMailItem::GetRecordSize() const
{
    // The extra 4 bytes hold the goal's type. This must match what Save writes.
    return MAIL_ITEM_RECORD_SIZE + (m_pTrigger ? 4 + m_pTrigger->GetRecordSize() : 0);
}

// Writes the text, seven integers and, if there is one, the trigger's type and record. The buffer
// must have room for GetRecordSize bytes; the return value points just past them.
unsigned char* CMailItem::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    std::memcpy(p, m_szText, MAIL_TEXT_SIZE);
    p += MAIL_TEXT_SIZE;
    p = Town_PutInt(p, m_nMoney);
    p = Town_PutInt(p, m_nMinLevel);
    p = Town_PutInt(p, m_nMaxLevel);
    p = Town_PutInt(p, m_nFontAdj);
    p = Town_PutInt(p, m_nUseCount);
    p = Town_PutInt(p, m_bChance ? 1 : 0);
    p = Town_PutInt(p, m_pTrigger ? 1 : 0);
    if (m_pTrigger)
    {
        p = Town_PutInt(p, m_pTrigger->GetType());
        p = m_pTrigger->Save(p);
    }
    return p;
}

// Reads what Save wrote. Values go into locals first, so a refused record leaves the card
// untouched and returns null.
const unsigned char* CMailItem::Load(const unsigned char* p, const unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p || (size_t)(pEnd - p) < MAIL_ITEM_RECORD_SIZE)
        return p ? (Town_LoadFailed("mail card: record cut short"), nullptr) : nullptr;
    const char* pText = reinterpret_cast<const char*>(p);
    // Without a terminator the length comes out as MAIL_TEXT_SIZE, and the test below refuses it.
    size_t nLen = strnlen(pText, MAIL_TEXT_SIZE);
    if (nLen > MAIL_MAX_TEXT)
    {
        Town_LoadFailed("mail card: text without its end within %d characters", MAIL_MAX_TEXT);
        return nullptr;
    }
    const unsigned char* q = p + MAIL_TEXT_SIZE;
    int nMoney = Town_GetInt(q);
    int nMinLevel = Town_GetInt(q);
    int nMaxLevel = Town_GetInt(q);
    int nFontAdj = Town_GetInt(q);
    int nUseCount = Town_GetInt(q);
    int nChance = Town_GetInt(q);
    int nTrigger = Town_GetInt(q);
    if (!Town_CheckRange("mail card: money", nMoney, -MAIL_MAX_MONEY, MAIL_MAX_MONEY) ||
        !Town_CheckRange("mail card: font adjustment", nFontAdj, MAIL_MIN_FONTADJ,
                         MAIL_MAX_FONTADJ) ||
        !Town_CheckRange("mail card: use count", nUseCount, 0, 0x7fffffff) ||
        !Town_CheckRange("mail card: chance flag", nChance, 0, 1) ||
        !Town_CheckRange("mail card: trigger flag", nTrigger, 0, 1))
        return nullptr;
    CGoalBase* pTrigger = nullptr;
    if (nTrigger)
    {
        if (pEnd - q < 4)
            return Town_LoadFailed("mail card: trigger cut short"), nullptr;
        int nType = Town_GetInt(q);
        pTrigger = CGoalMgr::CreateGoalObjectFromType(nType);
        if (!pTrigger)
            return Town_LoadFailed("mail card: trigger type %d unknown", nType), nullptr;
        q = pTrigger->Load(q, pEnd);
        if (!q)
        {
            // Not yet owned by the card, so it is deleted here.
            delete pTrigger;
            return Town_LoadFailed("mail card: trigger goal refused"), nullptr;
        }
    }
    Term();
    // Term zeroed the buffer, so no old text remains behind the new one.
    std::memcpy(m_szText, pText, nLen);
    m_szText[nLen] = 0;
    m_nMoney = nMoney;
    m_nMinLevel = nMinLevel;
    m_nMaxLevel = nMaxLevel;
    m_nFontAdj = nFontAdj;
    m_nUseCount = nUseCount;
    m_bChance = nChance != 0;
    m_pTrigger = pTrigger;
    return q;
}

// Forgets the trigger without deleting it; Term is the one that frees it.
void CMailItem::Clear()
{
    std::memset(m_szText, 0, sizeof(m_szText));
    m_nMoney = 0;
    m_nFontAdj = 0;
    m_nMinLevel = 0;
    m_nMaxLevel = 0;
    m_nUseCount = 0;
    m_pTrigger = nullptr;
    m_bChance = false;
}

void CMailItem::Term()
{
    delete m_pTrigger;
    Clear();
}
