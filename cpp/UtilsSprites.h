// Sprites of the primary engine g_Kel by id or brand: queries, one-off
// states for their logics, removal, the hit test and flying sprites.
// Walks use CDynamicWalk, so a logic run from here may look up sprites.
#pragma once

#include <cstdint>

class CAniMgr;
class CDirectDrawMgr;
class CDynamicMgr;
class CFixedMgr;
class CImageMgr;
class CKel;
class CLogicMgr;
class CPageMgr;
class CSoundMgr;
class CSprite;

// The primary engine; the game defines it. It is never destroyed, so the
// static objects that remove their sprites as they end find it at exit
// whatever order they end in; its resources end with its Term.
extern CKel& g_Kel;

// The primary engine's managers while it runs; null before its Init and
// after its Term.
CPageMgr* Utils_KelPageMgr();
CDynamicMgr* Utils_KelDynamicMgr();
CFixedMgr* Utils_KelFixedMgr();
CImageMgr* Utils_KelImageMgr();
CLogicMgr* Utils_KelLogicMgr();
CSoundMgr* Utils_KelSoundMgr();
CAniMgr* Utils_KelAniMgr();
CDirectDrawMgr* Utils_KelDirectDrawMgr();

// The id of every flying sprite.
#define UTILS_FLYING_SPRITE_ID 201

int Utils_GetNumSpritesWithID(uint32_t id);
int Utils_GetNumSpritesWithIDAndLogicState(uint32_t id, uint32_t state);
bool Utils_ExistSpriteID(uint32_t id);
bool Utils_ExistSpriteIDRange(uint32_t low, uint32_t high);
bool Utils_ExistSpriteWithIDAndLogicState(uint32_t id, uint32_t state);
// The first in walk order, or null.
CSprite* Utils_GetSpriteWithIDAndLogicState(uint32_t id, uint32_t state);

// Runs each logic once in the state and puts its own state back; the count
// of logics run.
int Utils_SendStateToSpriteID(uint32_t id, uint32_t state);
int Utils_SendStateToSprite(CSprite* sprite, uint32_t state);
// The sprite with the brand, after the call; null when there is none.
CSprite* Utils_SendStateToSpriteBrand(uint32_t brand, uint32_t state);
int Utils_SetStateForSpriteID(uint32_t id, uint32_t state);
int Utils_SetStateForSpriteIDIfNotState(uint32_t id, uint32_t state, uint32_t unlessState);
// The logic function's result; 0 without sprite or logic.
int Utils_UpdateSpriteLogicFunction(CSprite* sprite);
// The number of sprites with the id.
int Utils_UpdateSpriteLogicFunctionForID(uint32_t id);

// Marks sprites for removal after the frame's pass, or removes every marked
// one at once with bNow. Counts; 0 while the engine is not valid.
int Utils_RemoveSpriteID(uint32_t id, bool bNow);
int Utils_RemoveSpriteBrand(uint32_t brand, bool bNow);
int Utils_RemoveSpritesWithIDAndLogicState(uint32_t id, uint32_t state, bool bNow);
int Utils_RemoveSpritesWithIDAndNotLogicState(uint32_t id, uint32_t state, bool bNow);

// Whether (x, y) lies on the sprite's image placed by its hot spot, widened
// by the margins on each side.
bool Utils_IsPointInSprite(CSprite* sprite, int x, int y, int nMarginX, int nMarginY);

// Flying sprites (id 201); null when no sprite could be made.
// Straight flight from (x, y) to (x2, y2) over the window from nStart to nEnd.
CSprite* Utils_AddDirectFlyingAlphaSprite(int x, int y, int x2, int y2, int z, int nStart, int nEnd,
                                          const char* pSetName, int nIndex, int nAlpha, bool bStep,
                                          int nUser1, int nUser2);
// Flight along a projectile curve (owned by the sprite's logic) from (x, y)
// to (x2, y2) through the apex height.
CSprite* Utils_AddFlyingAlphaSprite(int x, int y, int x2, int y2, int z, int nApexY, int nStartTime,
                                    int nEndTime, const char* pSetName, int nIndex, int nAlpha,
                                    int nUser1, int nUser2);
CSprite* Utils_AddFlyingSprite(int x, int y, int x2, int y2, int z, int nApexY, int nStartTime,
                               int nEndTime, const char* pSetName, int nIndex, int nUser1,
                               int nUser2, bool bFlag1, bool bFlag2, bool bFlag3);
