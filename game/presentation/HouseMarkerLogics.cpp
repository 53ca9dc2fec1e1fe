// The plot sprites that mark what the player should notice: the state icon
// with its pop, cue and reminder, the sale or offer price, the badges, the
// radius mark, smoke and harvest clouds; and the earnings flight of the end
// of a level.
#include <cstdio>
#include <cstring>

#include "cpp/UtilsSprites.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/HouseLogics.h"
#include "game/presentation/HouseLogicsShared.h"
#include "game/presentation/Logics.h"
#include "game/core/LivePlay.h"
#include "game/presentation/RadiusMgr.h"
#include "game/presentation/SpriteNum.h"
#include "game/levels/User.h"
#include "game/town/MapMgr.h"
#include "game/town/PlaySubIds.h"
#include "game/town/TownServices.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "lib/VekRandom/VekRandom.h"

using namespace houselogic;

namespace
{

// These share the logic's one state field with the LOGICSTATE_ values, so no number here may equal
// one of those. The icon runs through kPop to kSettling; the price uses kMakeNumber and
// kDropNumber; the earnings flight uses kMakeNumber, kWaitFlight and kFlight.
enum : DWORD
{
    kPop = 38001,
    kPopping = 38002,
    kSettle = 38003,
    kSettling = 38004,
    kMakeNumber = 38007,
    kDropNumber = 38008,
    kWaitFlight = 38009,
    kFlight = 38010,
};

// The icon's state, the badge being up, the map point.
const int kSlotIconState = 29;
// Remembers whether the badge was last sent up (1) or down (0), so that a fade starts on a change
// of the condition and not on every call.
const int kSlotUp = 27;
const int kSlotMapX = 5;
const int kSlotMapY = 6;
// The earnings flight's times and points.
const int kSlotAppear = 68;
const int kSlotFly = 69;
const int kSlotFromX = 1;
const int kSlotToX = 2;
const int kSlotFromY = 3;
const int kSlotToY = 4;

// Where the flight ends on the screen. AddEarningsGlitter scatters its sparkles around 330, 22, so
// moving this point means moving those too.
const int kEarningsX = 324;
const int kEarningsY = 23;

// The pointer was stored as a CDynamic*, so it has to be read back as one before the step down to
// CSpriteNum; a direct cast could give a wrong address. Null while the logic has no number.
CSpriteNum* NumberOf(CLogic* l)
{
    return static_cast<CSpriteNum*>(static_cast<CDynamic*>(l->m_pData2));
}

void KeepNumber(CLogic* l, CSpriteNum* pNum)
{
    l->m_pData2 = static_cast<CDynamic*>(pNum);
}

// Clearing the pointer makes a second call harmless and lets the logics see that the number is
// gone.
void DropNumber(CLogic* l)
{
    if (CSpriteNum* pNum = NumberOf(l))
        pNum->Remove();
    l->m_pData2 = nullptr;
}

// Asked by the removal branches before they touch the number: without a valid engine the number
// sprite is left alone.
bool EngineValid()
{
    return g_Kel.IsValid() != 0;
}

// The number's fade over the logic's window; true once it has ended.
bool FadeNumber(CLogic* l, CSpriteNum* pNum, int nFrom, int nTo)
{
    // The number keeps the alpha of the last call here, so the caller must set the final value
    // itself once this returns true.
    if (WindowEnded(l))
        return true;
    // Alpha counts transparency: 255 is invisible and 0 is solid. A fade-in therefore goes from
    // 255 to 0 and a fade-out from 0 to 255.
    pNum->SetAlphaValues(true, ScaleNow(l, nFrom, nTo));
    return false;
}

// The order decides: an offer is red even on a prime plot, and a prime plot for sale is gold
// whoever owns it. Only then does the owner choose between blue and red.
const char* SaleColour(const CMapPlot* plot)
{
    if (plot->GetState() == PLOTSTATE_OFFERTOBUY)
        return "GAME_NUMBERS_RED";
    if (plot->IsPrime())
        return "GAME_NUMBERS_GOLD";
    return plot->GetOwner() == OWNER_PLAYER ? "GAME_NUMBERS_BLUE" : "GAME_NUMBERS_RED";
}

// The offer price is read from the plot's house, so an offer state needs a house; in other states
// the plot's own value is used and the house is not touched.
int SaleAmount(const CMapPlot* plot)
{
    return plot->GetState() == PLOTSTATE_OFFERTOBUY ? plot->GetHouse()->GetOfferPrice()
                                                    : plot->GetValue();
}

// Called on each frame the price is up, so the set is compared by name first and changed only when
// it differs. If the new set can't be found, the number keeps the one it has.
void SetNumberSet(CSpriteNum* pNum, const char* pName)
{
    CImageSet* pCur = pNum->GetImageSet();
    if (pCur && pCur->GetName() && !std::strcmp(pCur->GetName(), pName))
        return;
    CImageMgr* pImages = Utils_KelImageMgr();
    if (CImageSet* pSet = pImages ? pImages->GetImageSet(pName) : nullptr)
        pNum->SetImage(pSet);
}

// Does two jobs: it names the animation that plays while the icon waits, and IsIconState takes a
// non-null result as proof that the state has an icon. A state added here therefore also needs a
// picture in SetImageSetForPlotState and, if it is to be heard, a cue in StateCue.
const char* Reminder(int nState)
{
    switch (nState)
    {
    case PLOTSTATE_DAMAGED: return "GAME_DAMAGEREMINDER";
    case PLOTSTATE_OFFERTOBUY: return "GAME_OFFERREMINDER";
    case PLOTSTATE_TAXED: return "GAME_TAXREMINDER";
    case PLOTSTATE_CHANCE:
    case PLOTSTATE_COMMUNITYCHEST: return "GAME_MAILREMINDER";
    case 13: return "GAME_HELPWANTEDREMINDER";
    case 14: return "GAME_PARKDIRTYREMINDER";
    case PLOTSTATE_SMOKING: return "GAME_SMOKEREMINDER";
    case PLOTSTATE_EMERGENCY: return "GAME_MEDICREMINDER";
    case PLOTSTATE_ROWDY: return "GAME_ROWDYREMINDER";
    case PLOTSTATE_ROYALTYCHECK: return "GAME_ROYALTYCHECKREMINDER";
    case PLOTSTATE_HARVESTREADY: return "GAME_HARVESTREMINDER";
    default: return nullptr;
    }
}

// Covers the states of Reminder and also PLOTSTATE_FORSALE, which has a cue but no reminder
// animation.
const char* StateCue(int nState)
{
    switch (nState)
    {
    case PLOTSTATE_DAMAGED: return "HouseSounds_DamageAppear";
    case PLOTSTATE_FORSALE: return "HouseSounds_ForSaleAppear";
    case PLOTSTATE_OFFERTOBUY: return "HouseSounds_BuyOfferAppear";
    case PLOTSTATE_TAXED: return "HouseSounds_TaxesAppear";
    case PLOTSTATE_CHANCE:
    case PLOTSTATE_COMMUNITYCHEST: return "HouseSounds_MailAppear";
    case 13: return "HouseSounds_HelpWantedAppear";
    case 14: return "HouseSounds_ParkDirtyAppear";
    case PLOTSTATE_SMOKING: return "HouseSounds_SmokeAppear";
    case PLOTSTATE_EMERGENCY: return "HouseSounds_MedicAppear";
    case PLOTSTATE_ROWDY: return "HouseSounds_RowdyAppear";
    case PLOTSTATE_ROYALTYCHECK: return "HouseSounds_RoyaltyCheckAppear";
    case PLOTSTATE_HARVESTREADY: return "HouseSounds_HarvestAppear";
    default: return nullptr;
    }
}

// Badge positions from the remembered map point.
int BadgeY(const CMapPlot* plot, bool bAppealToo)
{
    // Badges stack upwards in steps of 26 from 55 below the map point. The prime badge holds the
    // lowest place and appeal the next, so a prime plot with appeal gives 55 - 26 - 26 = 3, and a
    // plot with neither gives 55.
    int y = 55;
    if (plot->IsPrime())
        y -= 26;
    if (bAppealToo && plot->GetHouseAppeal() != 0)
        y -= 26;
    return y;
}

// Works from the slots that RememberMapPoint fills, so that must have run at the logic's set-up.
void PlaceAt(Ctx& c, int dx, int dy)
{
    c.p->SetX(static_cast<int>(c.l->m_aData[kSlotMapX]) + dx);
    c.p->SetY(static_cast<int>(c.l->m_aData[kSlotMapY]) + dy);
}

// Taken once at the set-up; a badge placed through PlaceAt stays by this point even if the plot's
// own point changes later.
void RememberMapPoint(Ctx& c)
{
    c.l->m_aData[kSlotMapX] = c.plot->GetMapX();
    c.l->m_aData[kSlotMapY] = c.plot->GetMapY();
}

// A badge shown while its condition holds, fading in and out.
struct Badge
{
    // The picture is set once at the set-up, the condition is asked on each call outside a fade,
    // and pfnPlace runs once or repeatedly according to bPlacedOnce.
    const char* pImage;
    bool (*pfnHolds)(const CMapPlot*);
    // Placed once at the set-up (the donate badge), or every call.
    bool bPlacedOnce;
    void (*pfnPlace)(Ctx&);
};

void PlaceInspected(Ctx& c)
{
    PlaceAt(c, -60, BadgeY(c.plot, true));
}

void PlaceLightning(Ctx& c)
{
    PlaceAt(c, -58, BadgeY(c.plot, true));
}

// Reads the plot directly because BadgeLogic does not fill the map point slots for a badge that is
// placed once. The heights are one step of 26 above the usual 29 (prime) and 55, which gives 3 and
// 29.
void PlaceDonate(Ctx& c)
{
    c.p->SetX(c.plot->GetMapX() - 60);
    c.p->SetY(c.plot->GetMapY() + (c.plot->IsPrime() ? 3 : 29));
}

// Starts at 55, or 29 above a prime badge, and moves up one more step of 26 when the inspected
// badge is up: a prime, inspected plot gives 3.
void PlacePermit(Ctx& c)
{
    const bool bPrime = c.plot->IsPrime();
    int dy = bPrime ? 29 : 55;
    if (c.plot->GetHouse()->IsInspected())
        dy = bPrime ? 3 : 29;
    PlaceAt(c, -60, dy);
}

bool IsInspected(const CMapPlot* plot)
{
    return plot->GetHouse()->IsInspected();
}

bool IsLightning(const CMapPlot* plot)
{
    return plot->GetHouse()->IsLightning();
}

bool IsDonating(const CMapPlot* plot)
{
    return plot->GetHouse()->IsDonating();
}

// The badge goes away at upgrade level 4 even if the house still has its permit.
bool HasPermit(const CMapPlot* plot)
{
    return plot->GetHouse()->HasPermit() && plot->GetHouse()->GetUpgradeLevel() <= 3;
}

const LONG kBadgeFadeIn = 200;
const LONG kBadgeFadeOut = 500;

// The common course of the simple badges. Outside a fade the logic rests in LOGICSTATE_SHOW
// whether the badge is visible or not; kSlotUp is compared with the condition there, and a
// difference starts a fade.
int BadgeLogic(CDynamic* pObj, const Badge& b)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    // A fade runs to its end before the condition is asked again, so a change during a fade is
    // picked up on the first call after it. The badge is not moved while fading either.
    if (FadeStep(c.p, c.l, kBadgeFadeIn, kBadgeFadeOut, LOGICSTATE_SHOW))
        return 0;
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        if (b.bPlacedOnce)
            b.pfnPlace(c);
        else
            RememberMapPoint(c);
        c.p->SetImage(b.pImage);
        // Starting from down means that a condition which already holds at the set-up fades in
        // like a later one.
        c.l->m_aData[kSlotUp] = 0;
        Hide(c.p);
        c.l->SetState(LOGICSTATE_SHOW);
        [[fallthrough]];
    case LOGICSTATE_SHOW: break;
    default: return 0;
    }
    // Placed again each time because the height depends on the other badges: when the plot gains
    // appeal, for example, this badge moves up by 26.
    if (!b.bPlacedOnce)
        b.pfnPlace(c);
    const bool bHolds = b.pfnHolds(c.plot);
    ShowIf(c.p, bHolds);
    if (bHolds && c.l->m_aData[kSlotUp] == 0)
    {
        c.l->m_aData[kSlotUp] = 1;
        // ShowIf has just shown the badge at full strength. Hiding it again avoids a flash in the
        // frame before the fade-in begins on the next call.
        Hide(c.p);
        c.l->SetState(LOGICSTATE_FADEIN);
    }
    else if (!bHolds && c.l->m_aData[kSlotUp] == 1)
    {
        c.l->m_aData[kSlotUp] = 0;
        // ShowIf has just hidden the badge, and the fade-out states change only its alpha, so
        // without this the fade would run unseen.
        Show(c.p);
        c.l->SetState(LOGICSTATE_FADEOUT);
    }
    return 0;
}

// Without a set the sprite keeps its present picture, and false is returned.
bool SetCloudSet(CSprite* p, CImageSet* pSet)
{
    if (!pSet)
        return false;
    p->SetImage(pSet);
    return true;
}

// Smoke and harvest clouds: up while the trouble lasts and in the first
// quarter of its cure.
int CloudLogic(CDynamic* pObj, int nTrouble, int nCure, CImageSet* (CMapMgr::*pfnSet)(int))
{
    // Both clouds share this course: hidden in LOGICSTATE_WAIT, faded in over 1000 ms, held in
    // LOGICSTATE_SHOW and faded out over 3000 ms back to waiting. pfnSet is the CMapMgr method
    // that gives the cloud pictures for a house model.
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    if (c.l->GetState() == LOGICSTATE_START)
    {
        Hide(c.p);
        SetPlayAreaClip(c.p);
        c.p->SetAni("GAME_CYCLE75", 0);
        c.l->SetState(LOGICSTATE_WAIT);
    }
    // Stands before the fade step so that the cloud keeps moving while it fades.
    c.p->UpdateAni();
    if (FadeStep(c.p, c.l, 1000, 3000, LOGICSTATE_WAIT))
        return 0;
    const int nState = c.plot->GetState();
    switch (c.l->GetState())
    {
    case LOGICSTATE_WAIT:
        Hide(c.p);
        if (nState == nTrouble)
        {
            // Chosen once for each appearance, from the model the plot has at that moment.
            SetCloudSet(c.p, (g_MapMgr.*pfnSet)(c.plot->GetHouseModel()));
            c.l->SetState(LOGICSTATE_FADEIN);
        }
        return 0;
    case LOGICSTATE_SHOW:
        // At 24 percent of the cure the cloud still stands; at 25 it starts to fade. Any state
        // other than the trouble or its cure sends it away at once.
        if (nState != nTrouble && !(nState == nCure && c.plot->GetJobCompletionPercent() <= 24))
            c.l->SetState(LOGICSTATE_FADEOUT);
        return 0;
    default: return 0;
    }
}

// Lots and houses alone can be marked, and only while the radius is active and covers the plot.
bool TouchHolds(const CMapPlot* plot)
{
    const int nType = plot->GetHouseType();
    return (nType == HOUSETYPE_LOT || nType == HOUSETYPE_HOUSE) && g_RadiusMgr.IsActivated() &&
           g_RadiusMgr.IsTouchedPlot(plot);
}

void SetHouseTouchImageSet(CSprite* p, const CMapPlot* plot)
{
    // With no appeal at the centre there is neither a good nor a bad mark to choose, so the
    // sprite's picture is left as it was.
    const int nAppeal = g_RadiusMgr.GetCenterPlotAppeal();
    if (nAppeal == 0)
        return;
    int nModel = plot->GetHouseModel();
    // A job that has started changes the outline to match: the model being built, taken from the
    // job data, or model 0 during a demolition. Other jobs keep the present model.
    if (plot->IsJobInProgress() && plot->IsJobStarted())
    {
        if (plot->GetJobType() == JOBTYPE_CONSTRUCT)
            nModel = plot->GetJobData();
        else if (plot->GetJobType() == JOBTYPE_DEMOLISH)
            nModel = 0;
    }
    char szName[48];
    // The fixed part is 29 characters, and an int needs at most 11 more plus the terminator, so 48
    // is enough for every model number.
    std::snprintf(szName, sizeof(szName), "GAME_HOUSES_MOUSE_HOVER_HOUSE%i", nModel);
    // Image 2 marks a positive appeal and image 3 a negative one.
    p->SetImage(szName, nAppeal > 0 ? 2ul : 3ul);
}

} // namespace

// PLOTSTATE_FORSALE is named separately because it has an icon but no reminder animation.
bool IsIconState(int nState)
{
    return nState == PLOTSTATE_FORSALE || Reminder(nState) != nullptr;
}

bool SetImageSetForPlotState(CSprite* pSprite, const CMapPlot* pPlot)
{
    if (!pSprite || !pPlot)
        return false;
    // A state without an icon gets this set and the call still returns true; false means that the
    // sprite or the plot was missing.
    const char* pName = "GAME_HOUSES_ICONS_NOTHING";
    switch (pPlot->GetState())
    {
    case PLOTSTATE_DAMAGED: pName = "GAME_HOUSES_ICONS_DAMAGED"; break;
    case PLOTSTATE_FORSALE:
        // The same order as in SaleColour, so that the sign and the price beside it agree; change
        // both together.
        pName = pPlot->IsPrime()                    ? "GAME_HOUSES_ICONS_FORSALE_GOLD"
                : pPlot->GetOwner() == OWNER_PLAYER ? "GAME_HOUSES_ICONS_FORSALE_BLUE"
                                                    : "GAME_HOUSES_ICONS_FORSALE_RED";
        break;
    case PLOTSTATE_OFFERTOBUY: pName = "GAME_HOUSES_ICONS_BUYOFFER"; break;
    case PLOTSTATE_TAXED: pName = "GAME_HOUSES_ICONS_TAXES"; break;
    case PLOTSTATE_CHANCE: pName = "GAME_HOUSES_ICONS_CHANCE"; break;
    case 13: pName = "GAME_HOUSES_ICONS_HELPWANTED"; break;
    case 14: pName = "GAME_HOUSES_ICONS_PARKDIRTY"; break;
    case PLOTSTATE_COMMUNITYCHEST: pName = "GAME_HOUSES_ICONS_COMMUNITYCHEST"; break;
    case PLOTSTATE_SMOKING: pName = "GAME_HOUSES_ICONS_SMOKE"; break;
    case PLOTSTATE_EMERGENCY: pName = "GAME_HOUSES_ICONS_MEDIC"; break;
    case PLOTSTATE_ROWDY: pName = "GAME_HOUSES_ICONS_ROWDY"; break;
    case PLOTSTATE_ROYALTYCHECK: pName = "GAME_HOUSES_ICONS_ROYALTYCHECK"; break;
    case PLOTSTATE_HARVESTREADY: pName = "GAME_HOUSES_ICONS_HARVEST"; break;
    default: break;
    }
    pSprite->SetImage(pName);
    return true;
}

bool PlayStateSound(int nState)
{
    // The result tells whether the state has a cue, not whether it was heard: during the silent
    // first second it is still true.
    const char* pCue = StateCue(nState);
    if (!pCue)
        return false;
    // A level's first second is silent: its icons pop up together.
    if (g_LevelInPlay.dwLevelTime > 999)
        TownServices().PlayCue(pCue);
    return true;
}

void AddEarningsGlitter()
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr)
        return;
    DWORD dwDelay = 0;
    for (int i = 0; i < 4; i++)
    {
        // The delays add up, so the sparkles come one after another: the first at once and each
        // later one some 30 to 60 ms after the one before.
        if (i > 0)
            dwDelay += static_cast<DWORD>(Vek_GetRandom(30, 60));
        const int x = 330 + Vek_GetRandom(-50, 50);
        const int y = 22 + Vek_GetRandom(-14, 14);
        CSprite* s = pMgr->AddSprite(EFFECT_SPRITE_ID, x, y, 51, "AniCycleRemove", 0);
        if (!s)
            continue;
        // Hidden from the start, because its logic is held back by dwDelay and the sparkle must
        // not stand there before its turn.
        Hide(s);
        s->SetImage("GAME_PARTICLES_SPARKLE");
        s->SetAni("GAME_FORWARD100", 0);
        s->GetLogic()->SetTimeDelay(dwDelay);
    }
}

// The icon waits hidden, pops up, settles, stays with its reminder and fades out when the plot's
// state changes. It then waits again, so a new state's icon gets a full pop of its own.
int HouseStateLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    // The fade-out's start waits for the next call.
    if (FadeStep(c.p, c.l, 0, 250, LOGICSTATE_WAIT, true))
        return 0;
    // A reference into the logic's data: the plot state whose icon is up, kept between calls so
    // that LOGICSTATE_SHOW can tell when the plot has moved on.
    LONG& nIcon = c.l->m_aData[kSlotIconState];
    const int nState = c.plot->GetState();
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        nIcon = -1;
        c.l->SetState(LOGICSTATE_WAIT);
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(c.p);
        if (IsIconState(nState))
        {
            nIcon = nState;
            SetImageSetForPlotState(c.p, c.plot);
            c.l->SetState(kPop);
        }
        return 0;
    // The pop runs through images 1 to 20 in 300 ms. The cue goes by the remembered state, so it
    // matches the picture even if the plot has changed since the last call.
    case kPop:
        SetWindow(c.l, 300);
        c.l->m_aData[27] = 1;
        c.l->m_aData[28] = 20;
        PlayStateSound(static_cast<int>(nIcon));
        c.l->SetState(kPopping);
        return 0;
    case kPopping:
        Show(c.p);
        if (WindowEnded(c.l))
        {
            // Set outright, since the last call inside the window may have come before image 20
            // was reached.
            c.p->SetImage(20);
            c.l->SetState(kSettle);
        }
        else
            c.p->SetImage(ScaleNow(c.l, 1, 20));
        return 0;
    // The second half of the pop goes back from image 19 to 12 in 125 ms; 12 is the resting image.
    case kSettle:
        SetWindow(c.l, 125);
        c.l->m_aData[27] = 19;
        c.l->m_aData[28] = 12;
        c.l->SetState(kSettling);
        return 0;
    case kSettling:
        if (WindowEnded(c.l))
        {
            c.p->SetImage(12);
            // A sale sign has no reminder and simply stays on image 12.
            if (const char* pAni = Reminder(static_cast<int>(nIcon)))
                c.p->SetAni(pAni, 0);
            c.l->SetState(LOGICSTATE_SHOW);
        }
        else
            c.p->SetImage(ScaleNow(c.l, 19, 12));
        return 0;
    case LOGICSTATE_SHOW:
        Show(c.p);
        // The reminder stands still outside active play, but the check of the plot's state below
        // goes on.
        if (g_nPlaySubState == PLAYSUB_PLAY)
            c.p->UpdateAni();
        // A change during the pop is noticed here, after the pop has finished. From damaged to
        // smoking, for example, the old icon fades for 250 ms and the smoke icon then pops from
        // LOGICSTATE_WAIT.
        if (nState != nIcon)
        {
            c.p->ClearAni();
            c.l->SetState(LOGICSTATE_FADEOUT);
        }
        return 0;
    default: return 0;
    }
}

// The price is a separate number sprite that this logic makes, fades and removes. The first switch
// handles the states that can do without a number, the second those that need one.
int HousePriceLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    CSpriteNum* pNum = NumberOf(c.l);
    const int nState = c.plot->GetState();
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        c.l->m_pData2 = nullptr;
        // Asks for the LOGICSTATE_REMOVE call, in which the number is taken away with its owner.
        pObj->SetFlag(OBJFLAG_REMOVENOTIFY);
        // There is no number yet, so the next call falls through to the check below the first
        // switch and goes on to LOGICSTATE_WAIT.
        c.l->SetState(LOGICSTATE_SHOW);
        return 0;
    case LOGICSTATE_REMOVE:
        if (EngineValid())
            DropNumber(c.l);
        return 0;
    case LOGICSTATE_WAIT:
        if (nState == PLOTSTATE_FORSALE || nState == PLOTSTATE_OFFERTOBUY)
            c.l->SetState(kMakeNumber);
        return 0;
    case kMakeNumber:
    {
        CSpriteNum* pNew =
            CSpriteNum::CreateNew(5510, SaleAmount(c.plot), SaleColour(c.plot), c.plot->GetMapX(),
                                  c.plot->GetMapY() + 40, 112, 8, 0, 168);
        // The state is unchanged, so the next call tries again.
        if (!pNew)
            return 0;
        // Invisible until the fade-in starts, which the delay below holds back by 350 ms, about
        // the time the state icon takes to pop.
        pNew->SetAlphaValues(true, 255);
        KeepNumber(c.l, pNew);
        c.l->SetState(LOGICSTATE_FADEIN);
        c.l->SetTimeDelay(350);
        return 0;
    }
    case kDropNumber:
        DropNumber(c.l);
        c.l->SetState(LOGICSTATE_WAIT);
        return 0;
    default: break;
    }
    // The states below all use the number; without one the logic goes back to waiting for a sale
    // or an offer.
    if (!pNum)
    {
        c.l->SetState(LOGICSTATE_WAIT);
        return 0;
    }
    switch (c.l->GetState())
    {
    case LOGICSTATE_FADEIN:
        SetWindow(c.l, 300);
        c.l->SetState(LOGICSTATE_FADINGIN);
        [[fallthrough]];
    case LOGICSTATE_FADINGIN:
        if (FadeNumber(c.l, pNum, 255, 0))
        {
            pNum->SetAlphaValues(false, 0);
            c.l->SetState(LOGICSTATE_SHOW);
        }
        return 0;
    case LOGICSTATE_SHOW:
        if (nState == PLOTSTATE_FORSALE || nState == PLOTSTATE_OFFERTOBUY)
        {
            // Colour and amount are refreshed on every call, so a sale that turns into an offer,
            // or a change of value, shows in place without a fade.
            SetNumberSet(pNum, SaleColour(c.plot));
            pNum->SetNumber(SaleAmount(c.plot));
        }
        else
            c.l->SetState(LOGICSTATE_FADEOUT);
        return 0;
    case LOGICSTATE_FADEOUT:
        SetWindow(c.l, 250);
        c.l->SetState(LOGICSTATE_FADINGOUT);
        [[fallthrough]];
    case LOGICSTATE_FADINGOUT:
        if (FadeNumber(c.l, pNum, 0, 255))
        {
            // Keeps the number invisible until kDropNumber removes it on the next call.
            pNum->SetAlphaValues(true, 255);
            c.l->SetState(kDropNumber);
        }
        return 0;
    default: return 0;
    }
}

int HouseAddValueToEarningsLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
    {
        // Without a sprite or plot there is nothing to fly, so the object removes itself. In
        // LOGICSTATE_REMOVE it is already going and must not ask again.
        if (pObj && c.l && c.l->GetState() != LOGICSTATE_REMOVE)
            pObj->Remove();
        return 0;
    }
    CSpriteNum* pNum = NumberOf(c.l);
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        pObj->SetFlag(OBJFLAG_REMOVENOTIFY);
        c.l->m_pData2 = nullptr;
        c.l->SetState(kMakeNumber);
        return 0;
    case LOGICSTATE_REMOVE:
        // While the play state is being torn down the number is left alone, as it is without a
        // valid engine.
        if (EngineValid() && !g_PlayScreen.bPlayStateTerm)
            DropNumber(c.l);
        return 0;
    case kMakeNumber:
    {
        CSpriteNum* pNew =
            CSpriteNum::CreateNew(5510, c.plot->GetValue(), "GAME_EARNINGS_NUMBERS",
                                  c.plot->GetMapX(), c.plot->GetMapY() + 40, 112, 8, -1, 168);
        if (!pNew)
            return 0;
        pNew->SetAlphaValues(true, 255);
        KeepNumber(c.l, pNew);
        c.l->SetState(LOGICSTATE_FADEIN);
        c.l->SetTimeDelay(350);
        return 0;
    }
    // A resting state: nothing here leads out of it, so a flight that lost its number before
    // take-off stays idle until its object is removed.
    case LOGICSTATE_WAIT: return 0;
    default: break;
    }
    if (!pNum)
    {
        // In flight, losing the number ends the whole object, and since the earnings are added at
        // the landing this value is not counted.
        if (c.l->GetState() == kFlight)
            pObj->Remove();
        else
            c.l->SetState(LOGICSTATE_WAIT);
        return 0;
    }
    switch (c.l->GetState())
    {
    case LOGICSTATE_FADEIN:
        // The slot holds a moment on the game clock, not a duration, and must be filled before
        // this state is reached. kSlotFly works the same way for the take-off.
        if (Now() < c.l->m_aData[kSlotAppear])
            return 0;
        TownServices().PlayCue("HouseSounds_AddEarningsStart");
        SetWindow(c.l, 250);
        c.l->SetState(LOGICSTATE_FADINGIN);
        [[fallthrough]];
    case LOGICSTATE_FADINGIN:
        if (FadeNumber(c.l, pNum, 255, 0))
        {
            pNum->SetAlphaValues(false, 0);
            c.l->SetState(kWaitFlight);
            c.l->SetTimeDelay(250);
        }
        return 0;
    case kWaitFlight:
        if (Now() < c.l->m_aData[kSlotFly])
            return 0;
        // Plots lower on the screen fly longer.
        SetWindow(c.l, c.plot->GetMapY() + 200);
        // The path starts from this sprite's own position. With the window set above, a plot at
        // map y 300 flies for 500 ms and one at 500 for 700.
        c.l->m_aData[kSlotFromX] = c.p->GetX();
        c.l->m_aData[kSlotFromY] = c.p->GetY();
        c.l->m_aData[kSlotToX] = kEarningsX;
        c.l->m_aData[kSlotToY] = kEarningsY;
        TownServices().PlayCue("HouseSounds_AddEarningsFly");
        c.l->SetState(kFlight);
        [[fallthrough]];
    case kFlight:
        pNum->SetX(ScaleNow(c.l, static_cast<int>(c.l->m_aData[kSlotFromX]),
                            static_cast<int>(c.l->m_aData[kSlotToX])));
        pNum->SetY(ScaleNow(c.l, static_cast<int>(c.l->m_aData[kSlotFromY]),
                            static_cast<int>(c.l->m_aData[kSlotToY])));
        // Checked after the number has been moved, so it stands at its goal when it lands. Leaving
        // kFlight in the same call is what keeps the value from being added twice.
        if (WindowEnded(c.l))
        {
            AddEarningsGlitter();
            TownServices().PlayCue("HouseSounds_AddEarningsLand");
            g_User.AddCareerEarnings(c.plot->GetValue());
            c.l->SetState(LOGICSTATE_FADEOUT);
        }
        return 0;
    case LOGICSTATE_FADEOUT:
        SetWindow(c.l, 250);
        c.l->SetState(LOGICSTATE_FADINGOUT);
        [[fallthrough]];
    case LOGICSTATE_FADINGOUT:
        // The removal brings the LOGICSTATE_REMOVE call, which drops the number.
        if (FadeNumber(c.l, pNum, 0, 255))
            pObj->Remove();
        return 0;
    default: return 0;
    }
}

// Follows the same up and down scheme as BadgeLogic, but carries a number that has to be placed,
// hidden and faded together with the icon.
int HouseAppealLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    CSpriteNum* pNum = NumberOf(c.l);
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
    {
        RememberMapPoint(c);
        Hide(c.p);
        c.l->SetState(LOGICSTATE_SHOW);
        CSpriteNum* pNew = CSpriteNum::CreateNew(5516, 0, "GAME_NUMBERS_GOLD", c.plot->GetMapX(),
                                                 c.plot->GetMapY(), 112, 8, -1, SPRITENUM_CENTER);
        // The state has already moved on, so there is no second try: the badge works without its
        // number, and the later uses check pNum for that reason.
        if (!pNew)
            return 0;
        pNew->SetFlag(SPRITENUM_HIDDEN);
        KeepNumber(c.l, pNew);
        // Lets the rest of this first call place and fill the new number.
        pNum = pNew;
        break;
    }
    case LOGICSTATE_SHOW: break;
    case LOGICSTATE_FADEIN:
    case LOGICSTATE_FADINGIN:
    case LOGICSTATE_FADEOUT:
    case LOGICSTATE_FADINGOUT:
    {
        // Read before FadeStep, which may set LOGICSTATE_SHOW and so lose the direction. The
        // comparison relies on both fade-out states having higher values than the fade-in ones.
        const bool bOut = c.l->GetState() >= LOGICSTATE_FADEOUT;
        FadeStep(c.p, c.l, 200, 500, LOGICSTATE_SHOW);
        // The number fades with its badge.
        if (pNum)
        {
            if (c.l->GetState() == LOGICSTATE_SHOW)
            {
                pNum->SetAlphaValues(false, 0);
                // After a fade-out the number must be hidden, because turning its alpha off would
                // otherwise make it solid again.
                if (bOut)
                    pNum->SetFlag(SPRITENUM_HIDDEN);
            }
            else
            {
                pNum->ClearFlag(SPRITENUM_HIDDEN);
                // Copies the icon's alpha just set by FadeStep, so the two stay in step without a
                // second window.
                pNum->SetAlphaValues(true, c.p->GetAlphaValue());
            }
        }
        return 0;
    }
    default: return 0;
    }
    const int nAppeal = c.plot->GetHouseAppeal();
    // One step of 26 higher when the prime badge holds the lowest place: 29 instead of 55.
    PlaceAt(c, -47, c.plot->IsPrime() ? 55 - 26 : 55);
    if (pNum)
    {
        pNum->SetNumber(nAppeal);
        pNum->SetX(c.p->GetX() + 5);
        pNum->SetY(c.p->GetY());
    }
    const bool bUp = nAppeal != 0;
    if (bUp)
        c.p->SetImage(nAppeal > 0 ? "GAME_HOUSES_ICONS_APPEAL_POS" : "GAME_HOUSES_ICONS_APPEAL_NEG",
                      0ul);
    ShowIf(c.p, bUp);
    if (pNum)
    {
        if (bUp)
            pNum->ClearFlag(SPRITENUM_HIDDEN);
        else
            pNum->SetFlag(SPRITENUM_HIDDEN);
    }
    if (bUp && c.l->m_aData[kSlotUp] == 0)
    {
        c.l->m_aData[kSlotUp] = 1;
        // kSlotUp is already 1 here, so returning without a fade leaves the badge solid and no
        // fade-in follows later.
        if (g_nPlaySubState == PLAYSUB_RESET)
        {
            // The level's set-up shows its badges at once.
            c.p->SetAlphaValue(0);
            c.p->ClearDrawFlag(DRAWFLAG_ALPHA);
            return 0;
        }
        // As in BadgeLogic, icon and number are hidden again so that neither flashes before the
        // fade-in.
        Hide(c.p);
        if (pNum)
            pNum->SetFlag(SPRITENUM_HIDDEN);
        c.l->SetState(LOGICSTATE_FADEIN);
    }
    else if (!bUp && c.l->m_aData[kSlotUp] == 1)
    {
        c.l->m_aData[kSlotUp] = 0;
        Show(c.p);
        if (pNum)
            pNum->ClearFlag(SPRITENUM_HIDDEN);
        c.l->SetState(LOGICSTATE_FADEOUT);
    }
    return 0;
}

int HouseAppealRingLogic(CDynamic*)
{
    return 1;
}

int HousePrimeLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    if (c.l->GetState() == LOGICSTATE_START)
    {
        // Asked once at the set-up: a plot that is not prime loses the sprite for good, and one
        // that is keeps it without further checks.
        if (!c.plot->IsPrime())
        {
            pObj->Remove();
            return 0;
        }
        c.p->SetX(c.plot->GetMapX() - 57);
        // The lowest badge place, which the other badges leave free by moving up 26 on a prime
        // plot.
        c.p->SetY(c.plot->GetMapY() + 55);
        c.p->SetImage("GAME_HOUSES_ICONS_PRIME");
        c.p->SetAni("GAME_PRIME", 0);
        c.l->SetState(LOGICSTATE_SHOW);
    }
    if (c.l->GetState() == LOGICSTATE_SHOW)
        c.p->UpdateAni();
    return 0;
}

int HouseInspectedLogic(CDynamic* pObj)
{
    static const Badge b = {"GAME_HOUSES_ICONS_INSPECTED", IsInspected, false, PlaceInspected};
    return BadgeLogic(pObj, b);
}

int HouseLightningLogic(CDynamic* pObj)
{
    static const Badge b = {"GAME_HOUSES_ICONS_LIGHTNING", IsLightning, false, PlaceLightning};
    return BadgeLogic(pObj, b);
}

int HouseDonateLogic(CDynamic* pObj)
{
    // The one badge placed once: its height follows whether the plot was prime at the set-up.
    static const Badge b = {"GAME_HOUSES_ICONS_DONATE", IsDonating, true, PlaceDonate};
    return BadgeLogic(pObj, b);
}

int HousePermitLogic(CDynamic* pObj)
{
    static const Badge b = {"GAME_HOUSES_ICONS_PERMIT", HasPermit, false, PlacePermit};
    return BadgeLogic(pObj, b);
}

int HouseTouchLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        Hide(c.p);
        SetPlayAreaClip(c.p);
        c.l->SetState(LOGICSTATE_WAIT);
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(c.p);
        // The picture is set now and the mark is shown from the next call, when LOGICSTATE_SHOW
        // checks the conditions again, including active play.
        if (TouchHolds(c.plot))
        {
            SetHouseTouchImageSet(c.p, c.plot);
            c.l->SetState(LOGICSTATE_SHOW);
        }
        return 0;
    case LOGICSTATE_SHOW:
        if (!TouchHolds(c.plot) || g_nPlaySubState != PLAYSUB_PLAY)
        {
            Hide(c.p);
            c.l->SetState(LOGICSTATE_WAIT);
            return 0;
        }
        // Chosen afresh each time, since the centre's appeal or the plot's job can change while
        // the mark is up.
        SetHouseTouchImageSet(c.p, c.plot);
        // The plot under the pointer goes without the mark, but the state stays, so the mark
        // returns as soon as the pointer leaves.
        ShowIf(c.p, g_MapMgr.GetHoverPlot() != c.plot);
        return 0;
    default: return 0;
    }
}

int HouseSmokeLogic(CDynamic* pObj)
{
    // The water response is the cure here: smoke stays through its first 24 percent.
    return CloudLogic(pObj, PLOTSTATE_SMOKING, PLOTSTATE_WATERRESPONDING,
                      &CMapMgr::GetHouseSmokeImageSet);
}

int HouseHarvestLogic(CDynamic* pObj)
{
    return CloudLogic(pObj, PLOTSTATE_HARVESTREADY, PLOTSTATE_HARVESTING,
                      &CMapMgr::GetHouseHarvestImageSet);
}

namespace
{

// The one list behind both ways of installing, so a new logic is entered here once. Sprites ask
// for logics by name, as AddEarningsGlitter does, so the text must match exactly.
const struct
{
    const char* pName;
    LogicFunction pfn;
} kHouseLogics[] = {
    {"HouseJobLogic", HouseJobLogic},
    {"HouseJobBarLogic", HouseJobBarLogic},
    {"HouseWorkersLogic", HouseWorkersLogic},
    {"HouseConstructLogic", HouseConstructLogic},
    {"HouseRestoreLogic", HouseRestoreLogic},
    {"HouseDemolishLogic", HouseDemolishLogic},
    {"HouseDemolishExploLogic", HouseDemolishExploLogic},
    {"HouseUpgradeLogic", HouseUpgradeLogic},
    {"HouseUpgradePartLogic", HouseUpgradePartLogic},
    {"HousePaintLogic", HousePaintLogic},
    {"HouseLandscapeLogic", HouseLandscapeLogic},
    {"HouseAniLogic", HouseAniLogic},
    {"HouseStateLogic", HouseStateLogic},
    {"HousePriceLogic", HousePriceLogic},
    {"HouseAddValueToEarningsLogic", HouseAddValueToEarningsLogic},
    {"HouseAppealLogic", HouseAppealLogic},
    {"HouseAppealRingLogic", HouseAppealRingLogic},
    {"HousePrimeLogic", HousePrimeLogic},
    {"HouseInspectedLogic", HouseInspectedLogic},
    {"HouseLightningLogic", HouseLightningLogic},
    {"HouseDonateLogic", HouseDonateLogic},
    {"HousePermitLogic", HousePermitLogic},
    {"HouseTouchLogic", HouseTouchLogic},
    {"HouseSmokeLogic", HouseSmokeLogic},
    {"HouseHarvestLogic", HouseHarvestLogic},
    {"RadiusCircleLogic", RadiusCircleLogic},
};

} // namespace

void HouseLogics_Register()
{
    for (const auto& e : kHouseLogics)
        SetGameLogic(e.pName, e.pfn);
}

// Returns false without an engine or its logic manager, and then nothing has been added.
bool HouseLogics_AddTo(CKel* pKel)
{
    CLogicMgr* pLogics = pKel ? pKel->GetLogicMgr() : nullptr;
    if (!pLogics)
        return false;
    for (const auto& e : kHouseLogics)
        pLogics->AddLogic(e.pfn, e.pName, 0);
    // The sparkles of the earnings' landing.
    pLogics->AddLogic(AniCycleRemove, "AniCycleRemove", 0);
    return true;
}
