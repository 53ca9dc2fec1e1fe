// The general sprite logics: static sprites, looping and one-shot
// animations, fades, blinking, pulsing translucency, flights along a curve
// or a straight line with trails, and tile fades. Registered by name through
// the game's logic table.
#pragma once

class CDynamic;
class CSprite;

// Installs the built logics into the game's logic table (before AddLogics).
void GeneralLogics_Register();

int DoNothing(CDynamic* pObj);
int DoNothingRemove(CDynamic* pObj);
int FadeInDoNothing(CDynamic* pObj);
int AniCycle(CDynamic* pObj);
int AniCycleRemove(CDynamic* pObj);
int AniAlphaForwardLogic(CDynamic* pObj);
int AniAlphaForwardCustomLogic(CDynamic* pObj);
int AlphaCycle(CDynamic* pObj);
int AttentionFlashLogic(CDynamic* pObj);
int AttentionContinueFlashLogic(CDynamic* pObj);
int FlashLogic(CDynamic* pObj);
int TileFadeInLogic(CDynamic* pObj);
int AlphaTrailLogic(CDynamic* pObj);
int FlyingObjectLogic(CDynamic* pObj);
int DirectFlyingObjectLogic(CDynamic* pObj);
int GenericVekFuncBaseTXYLogic(CDynamic* pObj);
int FadeInOutSignLogic(CDynamic* pObj);
int PopupHintLogic(CDynamic* pObj);
int PopupCursorHintLogic(CDynamic* pObj);
int PopupStaticHintLogic(CDynamic* pObj);
int PopupPartyHintLogic(CDynamic* pObj);
int MenuButtonLogic(CDynamic* pObj);
int DemolishCheatLogic(CDynamic* pObj);
// Counts a digit-image counter (m_pData1, a CPatNum) from slot 27 to slot 28
// over the window; not registered.
int NumericCounterLogic(CDynamic* pObj);

// The start phase of the looping logics: the sprite's animation advanced by
// 1000 ms n times, leaving it exactly as those advances would, without
// running them all when the program repeats.
void GeneralLogics_AdvanceAni(CSprite* pSprite, long n);
