// The endless map select (ENDLESS_STATE_ID, "ENDLESS"): the eight endless maps in two
// columns, map 1 always open and each other once its status in the profile's
// endless track is above 0; an open map starts a game on it, a locked one
// explains how to open it. Menu or Escape goes back to the title.
#pragma once

#include "game/core/GuiBaseState.h"
#include "game/front/FrontCommands.h"

#define ENDLESS_NUM_MAPS 8

class CVekGuiMgr;

class CEndlessState : public CGuiBaseState
{
public:
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnEnter(unsigned nId) override { return true; }
    bool OnExit(unsigned nId) override;
    bool OnUpdate() override;
    bool OnPush(unsigned nId) override { return true; }
    bool OnPop(unsigned nId) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    CVekGuiMgr& ScreenGui() override { return GetGuiMgr(); }
    bool OnRePaint(bool bFlag) override;

    void AddGuiControls();
    void DrawMainObjects();

    // Map 2 to 8 with status 0 in the current profile.
    static bool IsMapLocked(int nMap);
    // The button's centre of a map (1 to 8).
    static void GetMapButtonCentre(int nMap, int* px, int* py);
    // The screen's controls (a file static the state empties and fills).
    static CVekGuiMgr& GetGuiMgr();
    static unsigned long GetStateTime();
};

void EndlessState_Register();
