/*
 * Launches balls at random while a show runs and breaks them into flying picture pieces when they
 * burst. CFireworks keeps the clock and the flags: Init, then Start, then repeated Update calls,
 * which may call MakeFirework. From there FireworksBallLogic moves the ball by the values in its
 * logic slots, and Burst hands its picture to ExplodeImagePieces. The two sides meet in
 * s_nNumFireworks, counted by the logic and read by Update, and in the two sprite ids, which Stop
 * and the finished test use. A stopped show still counts as started, so Init must run again before
 * another Start takes effect.
 */
#include "game/presentation/Fireworks.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsSprites.h"
#include "game/presentation/ExplodeImage.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// Entry i of an X table pairs with entry i of the Y table for the same letter: piece 5 of this
// first pair has the offset (9, 9). Each table must hold FIREWORKS_PIECES entries, because that
// count is passed along with them.
int s_aryPosX_f_breakup01[16] = {0, 7, 16, 17, 0, 9, 12, 18, 0, 5, 14, 21, 0, 2, 14, 21};
int s_aryPosY_f_breakup01[16] = {0, 0, 1, 0, 6, 9, 0, 6, 11, 11, 10, 14, 23, 18, 23, 18};
int s_aryPosX_l_breakup01[16] = {0, 5, 10, 20, 0, 6, 14, 22, 0, 9, 16, 21, 0, 7, 14, 20};
int s_aryPosY_l_breakup01[16] = {0, 4, 0, 0, 6, 3, 2, 8, 12, 17, 10, 14, 21, 19, 17, 23};
int s_aryPosX_i_breakup01[16] = {0, 4, 13, 21, 0, 0, 12, 19, 0, 6, 13, 17, 0, 5, 13, 19};
int s_aryPosY_i_breakup01[16] = {0, 0, 0, 0, 5, 6, 8, 7, 14, 14, 12, 14, 21, 22, 19, 17};
int s_aryPosX_p_breakup01[16] = {0, 4, 14, 19, 0, 8, 11, 22, 0, 10, 15, 19, 0, 6, 13, 20};
int s_aryPosY_p_breakup01[16] = {0, 0, 0, 1, 6, 9, 2, 6, 10, 15, 11, 13, 21, 19, 18, 24};

// The pieces take this depth too, since Burst passes on the ball's own Z.
const DWORD kBallZ = 1990;
// Set once the ball is counted among those alive.
const int kCounted = 27;

DWORD Now()
{
    return g_dwGameTime;
}

// The cast is unchecked, so m_pData1 of a ball must hold this curve type or null.
CVekFuncSimpProjectileYFlip* CurveOf(CLogic* l)
{
    return static_cast<CVekFuncSimpProjectileYFlip*>(l->m_pData1);
}

// Clearing the pointer lets this run twice for one ball: Burst frees the curve, and the removal
// call then deletes null, which does nothing.
void DeleteCurve(CLogic* l)
{
    delete CurveOf(l);
    l->m_pData1 = nullptr;
}

// The ball bursts into its kind's pieces and goes.
void Burst(CSprite* p, CLogic* l)
{
    // The name of the piece set is built from the ball's own set, so GAME_FIREWORKS_F leads to
    // GAME_FIREWORKS_F_BREAKUP01. Without a set or a name it stays empty and the ball goes without
    // pieces.
    char szPieces[160] = "";
    CImageSet* pSet = p->GetImageSet();
    if (pSet && pSet->GetName() && pSet->GetName()[0])
        std::snprintf(szPieces, sizeof(szPieces), "%s_BREAKUP01", pSet->GetName());
    // Slot 15 holds the kind, set on the ball's first call. The range test keeps out the null
    // entries of the offset tables at 0 and 5 to 7.
    LONG nKind = l->m_aData[15];
    if (szPieces[0] && nKind >= 1 && nKind <= 4)
    {
        CImage* pImage = p->GetImage();
        ExplodeImagePieces(szPieces, CFireworks::s_aryExpBallsX[nKind],
                           CFireworks::s_aryExpBallsY[nKind], FIREWORKS_PIECES, p->GetX(),
                           p->GetY(), p->GetZ(), pImage ? pImage->GetWidth() : 0,
                           pImage ? pImage->GetHeight() : 0, 50, 100, 75, 150, 25, 100, 750, 0, 600,
                           FIREWORKS_PIECE_ID, 0, 0);
    }
    DeleteCurve(l);
    p->Remove();
}

} // namespace

// Balls that have had their first logic call and not yet their removal call; pieces are not
// counted.
int CFireworks::s_nNumFireworks = 0;
// The amount added to the launch chance for each second since Start.
double CFireworks::s_nAverageBallsPerSecond = 0.03;
// In seconds; MakeFirework turns 1.7 into 1700 ms.
double CFireworks::s_nAverageBallTravelTime = 1.7;
char CFireworks::s_aryExpBalls[5][128] = {"", "GAME_FIREWORKS_F", "GAME_FIREWORKS_L",
                                          "GAME_FIREWORKS_I", "GAME_FIREWORKS_P"};
int* CFireworks::s_aryExpBallsX[8] = {nullptr,
                                      s_aryPosX_f_breakup01,
                                      s_aryPosX_l_breakup01,
                                      s_aryPosX_i_breakup01,
                                      s_aryPosX_p_breakup01,
                                      nullptr,
                                      nullptr,
                                      nullptr};
int* CFireworks::s_aryExpBallsY[8] = {nullptr,
                                      s_aryPosY_f_breakup01,
                                      s_aryPosY_l_breakup01,
                                      s_aryPosY_i_breakup01,
                                      s_aryPosY_p_breakup01,
                                      nullptr,
                                      nullptr,
                                      nullptr};

CFireworks::CFireworks()
    : m_bInitialised(false), m_bFinished(false), m_bStarted(false), m_bStopped(false),
      m_dSeconds(0), m_dwRefTime(0), m_dwStartTime(0)
{
}

CFireworks::~CFireworks()
{
    Term();
}

bool CFireworks::Init(double dSeconds)
{
    if (dSeconds < 0)
        return false;
    m_bFinished = m_bStarted = m_bStopped = false;
    m_dSeconds = dSeconds;
    m_bInitialised = true;
    m_dwRefTime = m_dwStartTime = 0;
    // The ball count is static, so a new show resets it for all CFireworks objects.
    s_nNumFireworks = 0;
    return true;
}

void CFireworks::Term()
{
    if (!m_bInitialised)
        return;
    // Clears flags and leaves sprites alone; balls still in flight go on under their own logic.
    m_bInitialised = m_bFinished = m_bStarted = m_bStopped = false;
}

void CFireworks::Start()
{
    if (!m_bInitialised || m_bStarted)
        return;
    m_bFinished = false;
    m_dwStartTime = m_dwRefTime = Now();
    m_bStarted = true;
}

void CFireworks::Update()
{
    // Nothing can launch on the tick of Start itself, as the elapsed time must be above zero.
    if (!m_bInitialised || !m_bStarted || m_bStopped || Now() <= m_dwRefTime)
        return;
    // A duration of 0 skips this test, so such a show runs until it is stopped from outside.
    if (m_dSeconds != 0 && (Now() - m_dwStartTime) / 1000.0 >= m_dSeconds)
    {
        Stop();
        return;
    }
    int r = Vek_GetRandom(0, 999);
    // The chance grows with the time since Start: after 10 s the second term is 0.3, so a draw of
    // 701 or more launches a ball. With five balls counted nothing is launched, whatever the draw.
    if (r / 1000.0 + s_nAverageBallsPerSecond * (Now() - m_dwRefTime) / 1000.0 > 1 &&
        s_nNumFireworks <= FIREWORKS_MAX_BALLS - 1)
        MakeFirework();
}

void CFireworks::Stop()
{
    if (!m_bInitialised || !m_bStarted || m_bStopped)
        return;
    Utils_RemoveSpriteID(FIREWORKS_BALL_ID, true);
    Utils_RemoveSpriteID(FIREWORKS_PIECE_ID, true);
    m_bStopped = true;
}

void CFireworks::StopNoRemove()
{
    if (!m_bInitialised || !m_bStarted || m_bStopped)
        return;
    // Sets the same flag as Stop, so a later Stop returns early and no longer clears the sprites.
    m_bStopped = true;
}

bool CFireworks::IsFinished()
{
    UpdateFinishedFlag();
    return m_bFinished;
}

void CFireworks::UpdateFinishedFlag()
{
    // The flag stays set once both ids have run out of sprites after a stop; a show that was never
    // stopped is not finished, even with an empty sky.
    if (!m_bFinished && m_bStopped && Utils_GetNumSpritesWithID(FIREWORKS_BALL_ID) == 0 &&
        Utils_GetNumSpritesWithID(FIREWORKS_PIECE_ID) == 0)
        m_bFinished = true;
}

bool CFireworks::MakeFirework()
{
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    CSprite* p =
        pMgr ? pMgr->AddSprite(FIREWORKS_BALL_ID, 0, 0, 0, "FireworksBallLogic", 0) : nullptr;
    // A sprite without a logic has nowhere to keep its curve, so no launch is reported.
    if (!p || !p->GetLogic())
        return false;
    CLogic* l = p->GetLogic();
    // The curve goes with the ball even when it is removed before its first call.
    p->SetFlag(OBJFLAG_REMOVENOTIFY);
    CVekFuncSimpProjectileYFlip* pCurve = new CVekFuncSimpProjectileYFlip;
    l->m_pData1 = pCurve;
    // The burst is timed before the end of the curve: t is 1700, and (2 * 1700) / 7 = 485 is taken
    // off below, so slot 66 ends up 1215 ms from now.
    int t = (int)(s_nAverageBallTravelTime * 1000);
    l->m_aData[66] = (LONG)(Now() + t);
    // Y grows downward: the start lies near or below the bottom of a 768-line picture and the
    // target in its upper part.
    int x0 = Vek_GetRandom(0, 1000);
    int y0 = Vek_GetRandom(700, 900);
    int x1 = Vek_GetRandom(200, 600);
    int y1 = Vek_GetRandom(30, 275);
    CPageMgr* pPages = g_Kel.GetPageMgr();
    // Falls back to 0 when there is no page manager or back page.
    int nAxis = pPages && pPages->GetBackPage() ? pPages->GetBackPage()->GetHeight() : 0;
    pCurve->Init_g(nAxis, (int)Now(), x0, y0, x1, y1, t, y1, true, false);
    l->m_aData[15] = y1;
    l->m_aData[66] -= (2 * t) / 7;
    p->SetX(x0);
    p->SetY(y0);
    return true;
}

int FireworksBallLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    switch (l->GetState())
    {
    case LOGICSTATE_START:
    {
        // The kind replaces the height that MakeFirework left in slot 15; Burst later uses it to
        // pick the offset tables.
        LONG nKind = Vek_GetRandom(1, 4);
        l->m_aData[15] = nKind;
        l->SetState(LOGICSTATE_SHOW);
        p->SetFlag(OBJFLAG_NOHIT | OBJFLAG_REMOVENOTIFY);
        p->SetImage(CFireworks::s_aryExpBalls[nKind]);
        p->SetAni("GAME_CYCLE50", 0);
        p->SetZ(kBallZ);
        // Counting and marking go together, so the removal call takes off just the balls that were
        // added here. One removed before this first call never lowers the count.
        ++CFireworks::s_nNumFireworks;
        l->m_aData[kCounted] = 1;
        break;
    }
    case LOGICSTATE_SHOW:
    {
        CVekFuncSimpProjectileYFlip* pCurve = CurveOf(l);
        // Burst has already freed the curve if the ball is called again in this state.
        if (!pCurve)
            break;
        // The early test reads slot 15, which holds the kind by now.
        bool bBurst = (int)Now() >= (int)l->m_aData[66];
        if (!bBurst)
        {
            // The curve gets the present position as the starting value of x and y.
            int x = p->GetX(), y = p->GetY();
            pCurve->GetPos((int)Now(), x, y);
            p->SetX(x);
            p->SetY(y);
            bBurst = l->m_aData[15] != 0 && y < l->m_aData[15];
        }
        if (bBurst)
            Burst(p, l);
        break;
    }
    case LOGICSTATE_REMOVE:
        if (l->m_aData[kCounted])
            --CFireworks::s_nNumFireworks;
        DeleteCurve(l);
        break;
    default: break;
    }
    return 1;
}
