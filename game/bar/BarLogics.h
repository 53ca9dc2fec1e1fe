// The bottom panel's sprite logics: the tab headers that rise under the
// mouse and turn clicks into tab commands, the flash over a header, and the
// three meters that reveal their picture by a purchase's or a job's
// completion.
#pragma once

class CDynamic;
class CSprite;

int BarTabHeaderLogic(CDynamic* pObj);
int BarMenuTabFlashLogic(CDynamic* pObj);
int BarMenuResGetMeterLogic(CDynamic* pObj);
int BarMenuJobMeterLogic(CDynamic* pObj);
int BarMenuBankJobMeterLogic(CDynamic* pObj);

// The reveal: only the left fPercent (0-100) of the picture shows.
void BarLogics_RevealMeter(CSprite* pSprite, float fPercent);

// Installs the five into the game's logic table (before AddLogics).
void BarLogics_Register();
