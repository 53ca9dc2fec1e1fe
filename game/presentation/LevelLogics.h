// The end-of-level sign's logics: the sign that slides up while golden stars
// burst out, its rating strip that follows the mouse, the bonus sign that
// zooms in and the sign shown while data is asked of a server. Registered by
// name; only the mode manager starts the sign (which posts PLAYCMD_SIGNNEXTLEVEL once it is
// gone), and the game-over sign.
#pragma once

class CDynamic;

#define LEVELEND_SIGN_ID 601
#define LEVELEND_SPARKLE_ID 602
#define LEVELEND_RATING_ID 603
#define LEVELEND_STAR_ID 604
#define LEVELEND_HINT_ID 901
#define LEVELEND_OTHER_ID 908
#define LEVELEND_SERVER_ID 909
#define LEVELEND_LIGHTS_ID 910

// The sign's own states beyond 0, 5 and 15.
#define LEVELEND_STATE_SLIDE 18001
#define LEVELEND_STATE_SLIDING 18002
#define LEVELEND_STATE_OUT 18005
#define LEVELEND_STATE_SLIDINGOUT 18006
#define LEVELEND_STATE_ZOOM 18007
#define LEVELEND_STATE_ZOOMING 18008
#define LEVELEND_STATE_ARRIVED 18009
#define LEVELEND_STATE_AWARDED 18010
#define LEVELEND_STATE_IDLE 18011
#define LEVELEND_STATE_SERVERSHOW 18012
#define LEVELEND_STATE_FADE 18013
#define LEVELEND_STATE_FADING 18014
#define LEVELEND_STATE_SERVERFADEIN 18015
#define LEVELEND_STATE_SERVERWAIT 18017

// The game-over sign (id 701): slides up after a second, adds its prompt
// (id 901) and on a click or Space posts PLAYCMD_SUBSTATE with
// PLAYSUB_OVER_FINAL once.
#define GAMEOVER_PROMPT_ID 901
#define GAMEOVER_STATE_SLIDE 18001
#define GAMEOVER_STATE_SLIDING 18002
#define GAMEOVER_STATE_OUT 18005
#define GAMEOVER_STATE_SLIDINGOUT 18006
#define GAMEOVER_STATE_FADE 18013
#define GAMEOVER_STATE_FADING 18014
#define GAMEOVER_STATE_DONE 30

int GameOverSignLogic(CDynamic* pObj);
int LevelEndSignLogic(CDynamic* pObj);
int LevelEndBonusSignLogic(CDynamic* pObj);
int LevelEndRatingLogic(CDynamic* pObj);
int LevelRequestServerDataSign(CDynamic* pObj);
int LevelStarLogic(CDynamic* pObj);

// Count stars, each after the delay (ms); returns count.
int LevelAddStars(int nCount, int nDelayMs);
// No star starts a new flight; waiting and finished stars go.
void LevelStopStars();
// Dormant (no caller).
// The sign, its hint, sparkle and sprite 908.
void LevelRemoveAllSprites();
// The server-data sign once (true when it is there).
bool LevelAddRequestServerDataSign();
// At once (fading out now), or after it has shown 1250 ms.
void LevelRemoveRequestServerDataSign(bool bNow);
// The rating the mouse points at on the strip (0 none).
int Level_GetRating();

void LevelLogics_Register();
