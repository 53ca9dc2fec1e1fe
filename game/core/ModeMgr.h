// The mode manager: would start the end-of-level and game-over signs of a
// play mode (0 career, 1 endless) and redraw their pictures. Nothing in play
// creates one; g_pModeMgr is the one in use, null while there is none.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CImage;

#define MODEMGR_RECORD_SIZE 4
#define MODEMGR_ENDLEVEL_ID 601
#define MODEMGR_GAMEOVER_ID 701
#define MODEMGR_SIGN_Z 3000

class CModeMgr
{
public:
    CModeMgr();
    virtual ~CModeMgr();

    // False for a mode other than 0 and 1, changing nothing.
    virtual bool Init(int nMode);
    virtual void Term();
    virtual void Clear();
    virtual void ResetForNewLevel() {}
    virtual void Update() {}
    // The play screen's picture as a fixed tile.
    virtual void Draw();
    // Command 50001 is its own.
    virtual bool OnGameCommand(int nCommand, int, int);
    // One word, the mode; Load refuses modes other than 0 and 1 (null,
    // nothing changed).
    virtual unsigned char* Save(unsigned char* p);
    virtual unsigned char* Load(unsigned char* p);
    virtual void AddButtons() {}
    virtual void DoEndLevel();
    // Refreshes the sign's picture while the sign is up.
    virtual bool DrawEndLevel();
    virtual bool IsDoingEndLevel();
    virtual bool DrawEndLevelText(CImage* pImage, const char* pText, const RECT& rect, int nHeight,
                                  int nFlags);
    virtual void DoGameOver();
    virtual bool DrawGameOver();
    virtual bool IsDoingGameOver();
    virtual bool DrawGameOverText(CImage* pImage, const char* pText, const RECT& rect, int nFlags);
    virtual bool OnRestore();
    virtual bool OnScreenChange();

    int GetMode() const { return m_nMode; }

protected:
    int m_nMode;
};

extern CModeMgr* g_pModeMgr;
