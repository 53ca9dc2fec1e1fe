// Additive light sprites ("GAME_SPOTLIGHT") sweeping a flattened figure
// eight across the top of the screen, phase-shifted evenly along it, every
// second one the other way round; the Spotlight_ operations move one
// between paused, fading in, active, spinning and fading out.
#pragma once

class CDynamic;
class CLogic;
class CSprite;
class CVekFuncCombine;

#define SPOTLIGHT_ID 6502
#define SPOTLIGHT_PERIOD 7000
// The high-score screen: no clip, 12 pixels higher.
#define SPOTLIGHT_HIGHSCORE_STATE 9

// Logic states.
#define SPOTLIGHT_SPINNING 90013
#define SPOTLIGHT_PAUSED 91001
#define SPOTLIGHT_FADEIN 91002
#define SPOTLIGHT_FADEOUT 91005
#define SPOTLIGHT_STARTING 91006

// n spotlights, shown at once; the number the second logic run reached.
int AddSpotlights(int n);

void Spotlight_OnInit(CSprite* pSprite, CLogic* pLogic);
CVekFuncCombine* Spotlight_CreateAndInitPatternFunc(CSprite* pSprite, CLogic* pLogic);
// Dormant (no caller).
void Spotlight_OnActive(CSprite* pSprite, CLogic* pLogic);
void Spotlight_SetPaused(CSprite* pSprite, unsigned long dwUntil, int nNextState);
void Spotlight_EndPaused(CSprite* pSprite);
void Spotlight_SetFadeIn(CSprite* pSprite, unsigned long dwEnd);
void Spotlight_SetFadeOut(CSprite* pSprite, unsigned long dwEnd);
void Spotlight_SetSpinning(CSprite* pSprite, unsigned long dwEnd);
void Spotlight_SetActive(CSprite* pSprite);

int SpotlightLogic(CDynamic* pObj);
