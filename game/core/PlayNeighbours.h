// What the play screen asks of its neighbours: the bar, the top bar, the
// mayor and the foreman, the talk, tip and sign managers, the talk tester,
// the weather and fades and the appeal radius. Each is one
// narrow interface; the app wires the game's own form of each at load
// (game/app/GameWiring.cpp). The bar is g_Bar (Bar_PlayBar).
//
// One way to each, by layer:
// - The play screen: play and the libraries above it use g_pPlayState
//   (play/PlayState.h); those below ask through core/LivePlay.h's functions
//   (Play_StateLives, PlayState_GetVekGui, ...), which read g_LivePlay.
//   g_LivePlay.pOtherGui is written only by a screen that plays without the
//   play state (the shire, tools); in the game only PlayState_GetVekGui
//   reads it.
// - The bar: below the bar library only PlayBar(); the play screen's own
//   calls go through PlayBar() too, so tools see them traced. The bar's
//   library and those above it (the top bar, the tutorial scripts, the app)
//   may name g_Bar.
// - The engine: its start, end, sound device and what reaches the view page
//   (page loads, fills, swaps, view updates) go through core/GameKel.h's
//   GameKel_* functions, which count the pictures tools watch (the score
//   tables' own swap is the one left on g_Kel); sprites, images, logics,
//   sounds and drawing into a page are g_Kel's own, its managers through
//   cpp/UtilsSprites.h's Utils_Kel* helpers (null while it is not running).
#pragma once

#include <cstdarg>

#include "MacUtils/Win32/WinTypes.h"
#include "game/levels/BarTypes.h"

class CVekGuiMgr;

// A neighbour's record in the saved game's chain, written at p and read
// from p, never past pEnd: the cursor behind it, or null (no room, or a
// record that cannot be read). A neighbour with nothing to keep keeps none.
class CPlayRecord
{
public:
    virtual ~CPlayRecord() {}
    virtual unsigned char* SaveRecord(unsigned char* p, unsigned char*) { return p; }
    virtual const unsigned char* LoadRecord(const unsigned char* p, const unsigned char*)
    {
        return p;
    }
};

class CPlayBar : public CPlayRecord
{
public:
    virtual ~CPlayBar() {}
    // Init with the bar's own theme.
    virtual bool Init() = 0;
    virtual void Term() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    // Opens a menu type (0 none) at once, or deferred: PLAYCMD_SETBARMENU with
    // the type, which the play state answers on a later tick.
    virtual bool SetMenu(int nType, bool bDeferred) = 0;
    virtual int GetCurMenuType() = 0;
    virtual void OnDataChange() = 0;
    // A command offered to the bar's tabs and menu; true when it took it.
    virtual bool OnCommand(int nCommand) = 0;
    virtual void DisableAllInput() = 0;
    virtual void EnableAllInput() = 0;
    virtual void SetIgnoreMouseEvents() = 0;
    virtual void ClearIgnoreMouseEvents() = 0;
    virtual void StopLoopingSounds() = 0;
    // The clicks the bar takes (true: taken).
    virtual bool OnLButtonDown(unsigned short, int, int) { return false; }
    virtual bool OnLButtonUp(unsigned short, int, int) { return false; }
};

class CPlayTopBar : public CPlayRecord
{
public:
    virtual ~CPlayTopBar() {}
    virtual bool Init(int nPlayMode) = 0;
    virtual void Term() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void SetDirty() = 0;
};

// An advisor: the level's mayor or the foreman (person 11).
class CPlayPerson : public CPlayRecord
{
public:
    virtual ~CPlayPerson() {}
    virtual bool Init(int nPerson, bool bFlag) = 0;
    virtual void Term() = 0;
    virtual void Update() = 0;
    virtual void SetAlwaysAppear() = 0;
    virtual bool IsTalking() = 0;
    // The portrait is on screen.
    virtual bool IsAppear() const = 0;
    // A click on the advisor: the current line is skipped.
    virtual void DoTalkClick() = 0;
    // A speech that would end later than ms + 250 from now ends then.
    virtual void EndTalkingDelay(DWORD dwMs) = 0;
    // Game time at which the speech ends.
    virtual DWORD GetTalkStopTime() = 0;
    // A talk topic's next line after a delay; false while talking.
    virtual bool StartTalking(const char* pTopic, DWORD dwDelayMs, bool bHold) = 0;
    virtual void OnScreenChange() = 0;
    // A line is being spoken (not only waited for).
    virtual bool IsReallyTalking() const = 0;
    // The line ends 250 ms from now when that is earlier.
    virtual void EndTalking() = 0;
};

class CPlayTalk : public CPlayRecord
{
public:
    virtual ~CPlayTalk() {}
    virtual bool Init(int nTrack, int nLevel, int nHood, int nPerson) = 0;
    virtual void Term() = 0;
};

// The developer talk-test menu (g_TalkTestMgr).
class CPlayTalkTester
{
public:
    virtual ~CPlayTalkTester() {}
    virtual bool IsActive() = 0;
    virtual void Term() = 0;
    // A menu on a GUI manager, centred at (x, y).
    virtual bool Init(CVekGuiMgr* pGui, int nMenu, int x, int y) = 0;
    // True when the open menu took the command.
    virtual bool OnCommand(unsigned long dwId, long lParam) = 0;
    virtual bool OnRefresh() = 0;
};

class CPlayTips : public CPlayRecord
{
public:
    virtual ~CPlayTips() {}
    virtual bool Init() = 0;
    virtual bool ReInitForLevel(int nLevel) = 0;
    virtual void Term() = 0;
    // True when a hint or step acted this frame.
    virtual bool Update() = 0;
    // A tutorial script runs.
    virtual bool IsTutorialActive() = 0;
    // The guided steps skipped to the tutorial's closing.
    virtual bool SkipTutorialInstructions() = 0;
};

// The mayor signs, the star bursts and the confetti.
class CPlaySigns : public CPlayRecord
{
public:
    virtual ~CPlaySigns() {}
    virtual bool Init() = 0;
    virtual void Term() = 0;
    virtual void Update() = 0;
    virtual bool StartSign(int nKind, DWORD dwDelayMs) = 0;
    virtual bool IsSignActive() = 0;
    // The command (and parameter) the sign posts once it has gone.
    virtual void SetFinalCommand(unsigned long dwCommand, long lParam) = 0;
    // The sign leaves the screen.
    virtual void EndSign() = 0;
    // The sign goes at once; its final command is posted.
    virtual void RemoveSignNow() = 0;
    virtual void DoStarBurst(int nPairs) = 0;
    virtual void StartConfetti() = 0;
    // With bRemoveNow the confetti sprites go at once, else they fall out.
    virtual void EndConfetti(bool bRemoveNow) = 0;
    virtual bool ExistConfettiSprites() = 0;
    virtual void OnScreenChange() = 0;
    // The sign buttons' commands (true: taken).
    virtual bool OnCommand(int) { return false; }
    // The command the keys that answer a sign press on it (0: none).
    virtual int GetKeyCommand() { return 0; }
};

// Weather and the screen transition.
class CPlayEffects
{
public:
    virtual ~CPlayEffects() {}
    virtual void AddRain() = 0;
    // The raindrops stop respawning and fall out.
    virtual void StopRain() = 0;
    virtual void RemoveRain() = 0;
    virtual bool ExistRain() = 0;
    virtual void AddSnow() = 0;
    virtual void RemoveSnow() = 0;
    virtual bool ExistSnow() = 0;
    // The transition to the new picture; it holds the frame that long.
    virtual void DoRandomTransition(DWORD dwMs) = 0;
};

// The appeal radius around the selected plot.
class CPlayRadius : public CPlayRecord
{
public:
    virtual ~CPlayRadius() {}
    virtual bool Init() = 0;
    virtual void Term() = 0;
    virtual void Update() = 0;
};

struct PlayNeighbours
{
    CPlayBar* pBar;
    CPlayTopBar* pTopBar;
    CPlayPerson* pMayor;
    CPlayPerson* pForeman;
    CPlayTalk* pTalk;
    CPlayTalkTester* pTalkTester;
    CPlayTips* pTips;
    CPlaySigns* pSigns;
    CPlayEffects* pEffects;
    CPlayRadius* pRadius;
};

// The neighbours in use, each never null once the composition root (game/app)
// has wired the game's own (at load).
PlayNeighbours& Play_Neighbours();
// Installs neighbours (null members keep the ones in use).
void Play_SetNeighbours(const PlayNeighbours& n);
inline CPlayBar& PlayBar()
{
    return *Play_Neighbours().pBar;
}
inline CPlayTopBar& PlayTopBar()
{
    return *Play_Neighbours().pTopBar;
}
inline CPlayPerson& PlayMayor()
{
    return *Play_Neighbours().pMayor;
}
inline CPlayPerson& PlayForeman()
{
    return *Play_Neighbours().pForeman;
}
inline CPlayTalk& PlayTalk()
{
    return *Play_Neighbours().pTalk;
}
inline CPlayTalkTester& PlayTalkTester()
{
    return *Play_Neighbours().pTalkTester;
}
inline CPlayTips& PlayTips()
{
    return *Play_Neighbours().pTips;
}
inline CPlaySigns& PlaySigns()
{
    return *Play_Neighbours().pSigns;
}
inline CPlayEffects& PlayEffects()
{
    return *Play_Neighbours().pEffects;
}
inline CPlayRadius& PlayRadius()
{
    return *Play_Neighbours().pRadius;
}

// Tools: told of each call a neighbour traces ("bar SetMenu 1 deferred");
// null: nothing.
extern void (*g_pfnPlayNeighbourTrace)(const char* pLine);

// Formats a trace line (at most 255 characters) and hands it to pfn; nothing
// when pfn is null.
void Play_FormatTrace(void (*pfn)(const char*), const char* pFormat, va_list args);

// A neighbour's traced call: formatted and handed to g_pfnPlayNeighbourTrace.
void Play_NeighbourTrace(const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

class CVekGuiMgr;

// Formats a trace line and discards it (trace output is off).
void Vek_Trace(const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
