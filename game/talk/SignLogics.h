// The sprite logics of a mayor sign (the board dropping on its bounce and
// fading out, the head and its blink, the buttons riding with the board, the
// rating stars, balloons) and the helpers they use.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/presentation/LogicStates.h"

class CDynamic;
class CLogic;
class CSprite;
class CVekGuiCtrl;

int SignLogic(CDynamic* pObj);
int SignPersonLogic(CDynamic* pObj);
int SignPersonBlinkLogic(CDynamic* pObj);
int SignButtonLogic(CDynamic* pObj);
int SignRatingLogic(CDynamic* pObj);
int SignBalloonLogic(CDynamic* pObj);
// Registers the sign logics (with the confetti and star burst).
void SignLogics_Register();

// The board's bounce curve from its y, kept in the logic's m_pData1.
bool SetupBounceProjectile(CSprite* pBoard, CLogic* pLogic);
// The child at the parent's place plus (dx, dy), with its alpha and flags.
void FollowParentSprite(CSprite* pParent, CSprite* pChild, int dx, int dy);
CSprite* DoRatingSplash(int x, int y, DWORD dwDelay);
// Dormant (no caller).
void DoButtonEnableSplash(CVekGuiCtrl* pCtrl);
// Dormant (no caller).
bool IsClickInButton(CVekGuiCtrl* pCtrl);
// An arrow (direction 1..9, as a keypad) whose tip points at (x, y).
CSprite* AddTipArrowSprite(int x, int y, int nDirection, bool bFlag, DWORD dwDelay);
// Stars (1..4) shown for the cursor x inside the rectangle [nLeft, nRight].
int Sign_RatingStars(int nLeft, int nRight, int cx);

// A confetti piece's or balloon's shared steps (slots 15-17 the fade, 68-69
// the image countdown): the fade begins once the confetti has ended; the
// next image when the countdown runs out; the fade applied, the sprite
// removed at its end.
void SignShower_StartFadeIfEnded(CLogic* l);
void SignShower_StepImage(CSprite* p, CLogic* l);
void SignShower_Fade(CSprite* p, CLogic* l);

// Logic states and ids of the sign's sprites.
#define SIGN_STATE_DROPSETUP 28001
#define SIGN_STATE_FALLING 28002
#define SIGN_STATE_GONE 11
#define SIGN_LANDING_Y 315
#define SIGN_SPLASH_DEPTH 9030
#define SIGN_ARROW_DEPTH 9100
