/*
 * Schedules an advisor's lines on the game clock and keeps the portrait, mood and bubble picture
 * in step with them. StartTalking copies a topic's item, sets the start and stop times and draws
 * the text; Update then shows the portrait, switches the mood, and at the stop time either chains
 * to the topic's next line or falls silent. m_bTalking is already true while a line waits, and
 * IsReallyTalking only from its start time. Sprite ids follow from the person's id, so sprites
 * must be removed before that id changes.
 */
#include "game/talk/Person.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/SignMgr.h"
#include "game/talk/TalkTruth.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "platform/PlatBytes.h"

CPerson g_Person;
CPerson g_Worker;

namespace
{

const char* const kMayorSets[9] = {
    "GAME_PEOPLE_MAYOR01", "GAME_PEOPLE_MAYOR02", "GAME_PEOPLE_MAYOR03",
    "GAME_PEOPLE_MAYOR04", "GAME_PEOPLE_MAYOR05", "GAME_PEOPLE_MAYOR06",
    "GAME_PEOPLE_MAYOR07", "GAME_PEOPLE_MAYOR08", "GAME_PEOPLE_MAYOR09"};

struct Bubble
{
    const char* pSet;
    int x, y;
    RECT rcText;
    int nFontHeight;
};

// Indexed by bubble size; Load gives the foreman size 2 and the guide size 3 whatever the record
// says.
const Bubble kBubbles[TALK_NUM_BUBBLES] = {
    {"GAME_BAR_OPP_BUBBLES_SMALL", 754, 94, {12, 4, 245, 90}, 900},
    {"GAME_BAR_OPP_BUBBLES_LARGE", 664, 115, {17, 5, 396, 147}, 850},
    {"GAME_BAR_OPP_BUBBLES_WORKER", 705, 492, {12, 9, 346, 89}, 900},
    {"GAME_BAR_OPP_BUBBLES_GLOBAL", 644, 94, {16, 6, 425, 86}, 900},
};

const DWORD kInkColour = 0x301A0A;
const DWORD kRedColour = 0xC8050A;
const DWORD kTextFlags = 0x800;

// Reads little-endian on every machine and moves the caller's pointer on, so the order of the
// calls is the record's layout.
int32_t GetInt(const unsigned char*& p)
{
    int32_t n = (int32_t)plat::GetLe32(p);
    p += 4;
    return n;
}

unsigned char* PutInt(unsigned char* p, int32_t n)
{
    plat::SetLe32(p, (uint32_t)n);
    return p + 4;
}

// Adds a frame's delta to a count of ms, which stops at the top.
void AddMs(int32_t& n, DWORD dwDelta)
{
    // Added in 64 bits, because an int sum would overflow before it could be compared with the
    // top.
    n = (int64_t)n + dwDelta > INT_MAX ? INT_MAX : n + (int32_t)dwDelta;
}

bool Reached(DWORD dwTime)
{
    return g_dwGameTime >= dwTime;
}

} // namespace

const char* Person_BubbleSet(int nSize)
{
    return nSize >= 0 && nSize < TALK_NUM_BUBBLES ? kBubbles[nSize].pSet : nullptr;
}

bool Person_BubbleTextStyle(int nSize, int nAdjX, int nAdjY, int nFontColour, RECT& rc,
                            VekFontInfo_struct& font)
{
    // Doubles as the range check for the table; on false the outputs are left untouched.
    if (!Person_BubbleSet(nSize))
        return false;
    const Bubble& b = kBubbles[nSize];
    font = {};
    Vek_StrCopy(font.szFace, sizeof(font.szFace), "Comic");
    font.nWidth = 900 + nAdjX;
    // The line's adjustment is added to the bubble's own height: size 1 with -50 gives 800.
    font.nHeight = b.nFontHeight + nAdjY;
    // Red needs colour 1 and a bubble other than size 3, which is written in ink whatever the
    // colour.
    font.dwColour = nFontColour == 1 && nSize != 3 ? kRedColour : kInkColour;
    font.nOpacity = 255;
    font.dwFlags = kTextFlags;
    rc = b.rcText;
    return true;
}

bool Person_BubblePos(int nSize, int& x, int& y)
{
    if (!Person_BubbleSet(nSize))
        return false;
    x = kBubbles[nSize].x;
    y = kBubbles[nSize].y;
    return true;
}

CPerson::CPerson()
{
    Clear();
}

CPerson::~CPerson()
{
    Clear();
}

bool CPerson::Init(int nId, bool bAddSprites)
{
    if (!IsValidPersonID(nId))
        return false;
    // Must come before the new id is set, since the old sprites are found through the old id. It
    // also clears the always-appear flag, so SetAlwaysAppear belongs after Init.
    Term();
    m_nId = nId;
    if (bAddSprites)
        AddPersonSprites();
    return true;
}

void CPerson::Term()
{
    // First, while m_nId still tells which sprites to remove; Clear sets it to 0.
    RemovePersonSprites();
    m_TalkItem.Term();
    Clear();
}

void CPerson::Clear()
{
    m_nId = 0;
    m_nMood = 0;
    m_nMoodTime = 0;
    m_nSilentTime = 0;
    m_nTalksStarted = 0;
    m_bTalking = false;
    std::memset(m_szTopic, 0, sizeof(m_szTopic));
    m_dwTalkStart = 0;
    m_dwTalkStop = 0;
    m_nTalkMood = 0;
    m_nTalkBubbleSize = 0;
    m_nTalkFontColor = 0;
    m_TalkItem.Clear();
    m_bAppeared = false;
    m_bAlwaysAppear = false;
    m_dwAppearAt = 0;
    m_nReserved = 0;
}

void CPerson::Update()
{
    AddMs(m_nMoodTime, g_dwDeltaTime);
    // A line that is only waiting still counts as silence. The count is brought up to date before
    // UpdateTalking, which hides the portrait by it.
    if (IsReallyTalking())
        m_nSilentTime = 0;
    else
        AddMs(m_nSilentTime, g_dwDeltaTime);
    UpdateTalking();
}

void CPerson::UpdateTalking()
{
    // A line still waiting for its moment is dropped once what it says has
    // stopped being true: it is not heard, nor counted as said. One up in
    // its bubble is taken down.
    if (m_bTalking && !TalkTruth_Holds(m_szTopic))
    {
        // This repeats on each update until the line is gone, but EndTalkingDelay can only bring
        // the stop nearer, so the 250 ms do not start over.
        if (IsReallyTalking())
            EndTalking();
        else
        {
            m_bTalking = false;
            m_dwAppearAt = 0;
            if (m_nTalksStarted > 0)
                m_nTalksStarted--;
        }
    }
    // While a sign is up the advisor stays away: the sign's mayor speaks.
    if (!m_bAppeared && !g_SignMgr.GetCurSign() &&
        (IsReallyTalking() || (m_dwAppearAt && Reached(m_dwAppearAt))))
    {
        m_bAppeared = true;
        m_dwAppearAt = 0;
    }
    // A waiting line has m_bTalking set and so keeps a portrait that is already up from leaving in
    // between.
    if (m_bAppeared && !m_bTalking && !m_bAlwaysAppear &&
        m_nSilentTime > (IsWorker() || IsGlober() ? 300 : 1000))
        m_bAppeared = false;
    // The mood changes when the line begins to be heard, not when it is scheduled.
    if (IsReallyTalking() && m_nMood != m_nTalkMood)
        SetMood(m_nTalkMood);
    if (m_bTalking && Reached(m_dwTalkStop))
        OnTalkingDone();
}

void (*g_pfnPersonTalkStarted)(const CPerson& who) = nullptr;

bool CPerson::StartTalking(const char* pTopic, DWORD dwDelayMs, bool bHold)
{
    // Refused before the topic is looked up, so a busy advisor does not ask it for an item.
    if (m_bTalking || !pTopic)
        return false;
    CTalkTopic* pFound = g_TalkMgr.FindTopic(pTopic);
    CTalkItem* pItem = pFound ? pFound->GetNextItem() : nullptr;
    if (!pItem)
        return false;
    return StartTalking(pFound, pItem, dwDelayMs, bHold);
}

bool CPerson::StartTalking(CTalkTopic* pTopic, CTalkItem* pItem, DWORD dwDelayMs, bool bHold)
{
    if (m_bTalking || !pTopic || !pItem)
        return false;
    m_TalkItem.Copy(*pItem);
    Vek_StrCopy(m_szTopic, sizeof(m_szTopic), pTopic->GetName());
    if (!m_bAlwaysAppear)
    {
        // The portrait comes first and the words 400 ms later. At 10000 with a delay of 250 it
        // appears at 10250 and the line starts at 10650; an advisor set to always appear starts at
        // 10250.
        m_dwAppearAt = g_dwGameTime + dwDelayMs;
        dwDelayMs += 400;
    }
    m_bTalking = true;
    m_nTalkMood = pTopic->GetMood();
    m_nTalkBubbleSize = pTopic->GetBubbleSize();
    m_nTalkFontColor = pTopic->GetFontColor();
    m_dwTalkStart = g_dwGameTime + dwDelayMs;
    m_dwTalkStop =
        m_dwTalkStart + (bHold ? PERSON_HOLD_MS : (DWORD)CTalkMgr::GetDurationForItem(&m_TalkItem));
    if (!DrawTalkTextToBubbleImage())
        return false;
    m_nTalksStarted++;
    // Told when the line is scheduled, which can be before it is heard.
    if (g_pfnPersonTalkStarted)
        g_pfnPersonTalkStarted(*this);
    return true;
}

void CPerson::EndTalking()
{
    EndTalkingDelay(0);
}

void CPerson::EndTalkingDelay(DWORD dwMs)
{
    if (!m_bTalking)
        return;
    // At 5000 with no delay the stop becomes 5250; a line due to end at 5100 keeps 5100.
    DWORD dwStop = g_dwGameTime + dwMs + 250;
    if (dwStop < m_dwTalkStop)
        m_dwTalkStop = dwStop;
}

void CPerson::OnTalkingDone()
{
    // While the bubble fades the line stays marked as talking, so UpdateTalking calls here again
    // until the fade is over.
    if (Utils_ExistSpriteWithIDAndLogicState(GetBubbleID(), LOGICSTATE_FADEOUT) ||
        Utils_ExistSpriteWithIDAndLogicState(GetBubbleID(), LOGICSTATE_FADINGOUT))
        return;
    CTalkTopic* pTopic = g_TalkMgr.FindTopic(m_szTopic);
    // A sign speaks for the mayor: a chain's next line waits for no sign.
    if (pTopic && pTopic->IsChain() && !g_SignMgr.GetCurSign())
    {
        // StartTalking refuses while this is set. It is given a copy of the name because it writes
        // m_szTopic itself.
        m_bTalking = false;
        char szTopic[PERSON_TOPIC_SIZE];
        std::memcpy(szTopic, m_szTopic, sizeof(szTopic));
        if (StartTalking(szTopic, 250, false))
            return;
    }
    // Reached without a chain, while a sign is up, or when the next line could not start.
    StopTalking();
}

bool CPerson::DoLastTalk()
{
    // Replays the line still kept in m_TalkItem for as long as it was last scheduled. A cleared
    // person has both times at 0 and is refused.
    if (m_bTalking || m_dwTalkStop <= m_dwTalkStart)
        return false;
    DWORD dwLength = m_dwTalkStop - m_dwTalkStart;
    m_bTalking = true;
    m_dwTalkStart = g_dwGameTime;
    m_dwTalkStop = g_dwGameTime + dwLength;
    DrawTalkTextToBubbleImage();
    return true;
}

bool CPerson::IsReallyTalking() const
{
    return m_bTalking && Reached(m_dwTalkStart);
}

bool CPerson::IsNoStopTalking() const
{
    // Judged by the line's present length: a held line started at 10000 and ended at 15000 stops
    // at 15250, so it no longer counts as held.
    return m_bTalking && m_dwTalkStop - m_dwTalkStart > PERSON_NOSTOP_MS;
}

DWORD CPerson::GetTalkCurTime() const
{
    return IsReallyTalking() ? g_dwGameTime - m_dwTalkStart : 0;
}

bool CPerson::SetMood(int nMood)
{
    // Setting the same mood succeeds without restarting its time.
    if (nMood == m_nMood)
        return true;
    if (!IsValidMood(nMood))
        return false;
    m_nMood = nMood;
    m_nMoodTime = 0;
    return true;
}

const char* CPerson::GetImageSetDirStringForID(int nId)
{
    if (nId >= 1 && nId <= 9)
        return kMayorSets[nId - 1];
    if (nId == PERSON_ID_GLOBER)
        return CLevelMgr::GetAgent(g_Level.Chosen.nTrack);
    if (nId == PERSON_ID_WORKER)
        return "GAME_PEOPLE_WORKER";
    return "GAME_PEOPLE_PELL01";
}

CImageSet* CPerson::GetMoodImageSet() const
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImageSet(GetImageSetDirString()) : nullptr;
}

bool CPerson::SetImageForSprite(CSprite* pSprite) const
{
    CImageSet* pSet = GetMoodImageSet();
    // The mood, 0 to 4, is the picture's index in the set; the blink set is indexed the same way.
    return pSprite && pSet && pSprite->SetImage(pSet, (unsigned long)m_nMood);
}

bool CPerson::SetBlinkImageForSprite(CSprite* pSprite) const
{
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pSprite || !pImages)
        return false;
    char szSet[80];
    std::snprintf(szSet, sizeof(szSet), "%s_BLINKS", GetImageSetDirString());
    CImageSet* pSet = pImages->GetImageSet(szSet);
    return pSet && pSprite->SetImage(pSet, (unsigned long)m_nMood);
}

// The ids lie three apart because the blink and the bubble take the next two: 5701 to 5703, 5704
// to 5706 and 5707 to 5709. Closer values would make the foreman share sprites with the mayor.
DWORD CPerson::GetPortraitID() const
{
    if (IsGlober())
        return 5707;
    if (IsWorker())
        return 5704;
    return 5701;
}

void CPerson::GetPortraitPos(int& x, int& y) const
{
    x = IsGlober() ? 944 : 945;
    y = IsGlober() ? 94 : IsWorker() ? 525 : 112;
}

bool CPerson::AddPersonSprites()
{
    // Keeps a second call from leaving two portraits under one id.
    RemovePersonSprites();
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    int x = 0, y = 0;
    GetPortraitPos(x, y);
    CSprite* pSprite =
        pMgr ? pMgr->AddSprite(GetPortraitID(), x, y, PERSON_PORTRAIT_Z, "PersonLogic", 0)
             : nullptr;
    if (!pSprite || !pSprite->GetLogic())
        return false;
    // The logic keeps a bare pointer to this person, so the sprite must be removed before the
    // person goes away.
    pSprite->GetLogic()->m_pData1 = this;
    return true;
}

void CPerson::RemovePersonSprites()
{
    // Id 0 would give the mayor's ids, so without this test terminating an empty person would
    // remove another's sprites.
    if (m_nId == 0)
        return;
    Utils_RemoveSpriteID(GetPortraitID(), true);
    Utils_RemoveSpriteID(GetBlinkID(), true);
    Utils_RemoveSpriteID(GetBubbleID(), true);
}

bool CPerson::DrawTalkTextToBubbleImage()
{
    const char* pSet = Person_BubbleSet(m_nTalkBubbleSize);
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pSet || !pImages)
        return false;
    CImage* pBlank = pImages->GetImage(pSet, 0);
    CImage* pText = pImages->GetImage(pSet, 1);
    // Picture 0 is the empty bubble; copying it over picture 1 wipes the last text. Picture 1
    // belongs to the set, so two persons using one size would overwrite each other's line.
    if (!pBlank || !pText || !Utils_CopyImage(pText, pBlank, true, true))
        return false;
    RECT rc;
    VekFontInfo_struct info;
    Person_BubbleTextStyle(m_nTalkBubbleSize, m_TalkItem.GetFontAdjX(), m_TalkItem.GetFontAdjY(),
                           m_nTalkFontColor, rc, info);
    return Utils_DrawVekTextToImage(pText, m_TalkItem.GetString(), &rc, &info,
                                    PERSON_BUBBLE_CHAR_EXTRA);
}

// Order and widths must match Load: 15 numbers and the topic take 60 + 65 = 125 bytes, which
// leaves 518 of the 643 for the talk item. The room is not checked here but in SaveRecord. Times
// are written as game clock values, not as time left.
unsigned char* CPerson::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = PutInt(p, m_nId);
    p = PutInt(p, m_nMood);
    p = PutInt(p, m_nMoodTime);
    p = PutInt(p, m_nSilentTime);
    p = PutInt(p, m_nTalksStarted);
    p = PutInt(p, m_bTalking ? 1 : 0);
    p = PutInt(p, (int32_t)m_dwTalkStart);
    p = PutInt(p, (int32_t)m_dwTalkStop);
    p = PutInt(p, m_nTalkMood);
    std::memcpy(p, m_szTopic, PERSON_TOPIC_SIZE);
    p += PERSON_TOPIC_SIZE;
    p = PutInt(p, m_nTalkBubbleSize);
    p = PutInt(p, m_nTalkFontColor);
    p = PutInt(p, m_bAppeared ? 1 : 0);
    p = PutInt(p, m_bAlwaysAppear ? 1 : 0);
    p = PutInt(p, (int32_t)m_dwAppearAt);
    p = PutInt(p, 0);
    return m_TalkItem.Save(p);
}

unsigned char* CPerson::SaveRecord(unsigned char* p, unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p || pEnd - p < PERSON_RECORD_SIZE)
        return nullptr;
    return Save(p);
}

const unsigned char* CPerson::Load(const unsigned char* p, const unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p || pEnd - p < PERSON_RECORD_SIZE)
        return nullptr;
    // Everything is read into a spare person first, so a refused record changes nothing. Its
    // destructor only clears and takes no sprites down.
    CPerson in;
    in.m_nId = GetInt(p);
    in.m_nMood = GetInt(p);
    in.m_nMoodTime = GetInt(p);
    in.m_nSilentTime = GetInt(p);
    in.m_nTalksStarted = GetInt(p);
    in.m_bTalking = GetInt(p) != 0;
    in.m_dwTalkStart = (DWORD)GetInt(p);
    in.m_dwTalkStop = (DWORD)GetInt(p);
    in.m_nTalkMood = GetInt(p);
    // The topic is later used as a C string, so its zero must lie within the field.
    const bool bTopicEnds = std::memchr(p, 0, PERSON_TOPIC_SIZE) != nullptr;
    std::memcpy(in.m_szTopic, p, PERSON_TOPIC_SIZE);
    p += PERSON_TOPIC_SIZE;
    in.m_nTalkBubbleSize = GetInt(p);
    in.m_nTalkFontColor = GetInt(p);
    in.m_bAppeared = GetInt(p) != 0;
    in.m_bAlwaysAppear = GetInt(p) != 0;
    in.m_dwAppearAt = (DWORD)GetInt(p);
    in.m_nReserved = GetInt(p);
    p = in.m_TalkItem.Load(p, pEnd);
    if (!p || !bTopicEnds || in.m_nId < 0 || in.m_nId > PERSON_MAX_ID || !IsValidMood(in.m_nMood) ||
        !IsValidMood(in.m_nTalkMood) || in.m_nTalkBubbleSize < 0 ||
        in.m_nTalkBubbleSize >= TALK_NUM_BUBBLES || in.m_nTalkFontColor < 0 ||
        in.m_nTalkFontColor >= TALK_NUM_COLORS)
        return nullptr;
    // Takes down the old person's sprites while their id is still known, before the new values are
    // copied in.
    Term();
    if (in.m_nId == 0)
        return p;
    *this = in;
    m_nReserved = 0;
    if (IsGlober())
        m_nTalkBubbleSize = 3;
    else if (IsWorker())
        m_nTalkBubbleSize = 2;
    // The record holds the text but not the picture, so a line in progress is drawn again.
    if (m_bTalking)
        DrawTalkTextToBubbleImage();
    // Done on this object, not on the spare one, so that the portrait's logic points to the person
    // that stays.
    AddPersonSprites();
    return p;
}
