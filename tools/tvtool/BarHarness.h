// tvtool: the bar as the headless runners drive it (tvtool town run, tvtool
// kel). Set up as the level reset does, with a GUI manager standing in for
// the play screen's and the foreman (g_Worker with the talk library);
// commands go to the bar (the runner holds sub-state 2 unless its script
// changes it) and 45223 switches the menu as the play state does. Its lines:
// "menu T", "cmd ID P", "talk TOPIC" (each line the foreman starts),
// "radius KIND MODEL" (the appeal radius's kind or hover model changed).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "game/bar/Bar.h"
#include "game/bar/BarMenuBase.h"
#include "lib/VekGui/VekGuiMgr.h"

class CPerson;

namespace tvtool
{

class CBarHarness : public CBarWatcher
{
public:
    // Where the harness's lines go (without their time).
    std::function<void(const char*)> m_Line;
    // The frame step updates the foreman (false where the runner does).
    bool m_bUpdateForeman = true;

    bool IsUp() const { return m_bUp; }
    // Sets up the bar, the GUI manager (the runner's play screen GUI when it
    // has one) and the foreman on the game's engine (started headless when
    // none runs) the first time, then inits the bar
    // with the theme and opens the level's first menu. False with a reason
    // when the engine or the bar refuses.
    bool Start(int nTheme, std::string* pError);
    // Ends it all, the engine too when the harness started it.
    void End();

    // The frame's bar step: the bar, the GUI manager and the foreman, not
    // the engine pass.
    void Frame();
    // After the engine pass: the frame's clicks used up, then the queued
    // commands answered.
    void AfterFrame();
    // Answers the queued commands as the play state does, then prints the
    // foreman's new lines.
    void Dispatch();
    // One command as the play state answers it.
    void Answer(unsigned dwId, int nParam);
    // Prints the lines the foreman started since the last call and the
    // appeal radius when it changed.
    void Talks();

    // The cursor where the platform, the frame globals and the GUI manager
    // see it.
    void Cursor(int x, int y);
    // The bar's button with the id; null (with a message) without one.
    CVekGuiCtrl* Control(int nId);
    // A click at the button's centre: a live, enabled button posts its
    // command; the caller runs the frame.
    void Press(CVekGuiCtrl* p);
    // Each button hovered in turn: its plate's texts.
    void Plates(FILE* pOut);
    // "bar" (the bar described, its first line after the time) or "plate"
    // (the plate's funnel lines); false for another word.
    bool Print(FILE* pOut, const char* pWhat, const char* pTimeFormat);
    // The tutorial script on or off (tips and the bar's menus see it).
    static void Script(bool bOn);
    // The bar's logics and menus as the game registers them, the logics
    // added to the game's engine when it runs without them.
    static void AddBarLogics();

    void OnMenuShown(int nType) override;

private:
    bool StartKel();
    void Line(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

    CVekGuiMgr m_Gui;
    CVekGuiMgr* m_pGui = &m_Gui;
    CBarPlateLines m_Plate;
    int m_nTalks = 0;
    int m_nRadiusKind = 0;
    int m_nRadiusModel = 0;
    int m_xMouse = -1;
    int m_yMouse = -1;
    bool m_bUp = false;
    bool m_bOwnKel = false;
    bool m_bOwnGui = false;
};

CBarHarness& BarHarness();

// The advisor holds a test line of his own bubble that long; false when
// he refuses it (talking, or no engine or bubble to draw on).
bool Person_HoldTestLine(CPerson& person, unsigned dwMs);

// The level's mayor (g_Person) as a level start sets him up, with the talk
// library, on the game's engine (started headless when none runs); false
// with a reason when the engine or the mayor refuses.
bool Advisors_StartMayor(std::string* pError);
// Ends the bar when it is up, the mayor, the library and the engine when
// Advisors_StartMayor started it.
void Advisors_EndMayor();

} // namespace tvtool
