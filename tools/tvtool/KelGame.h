// tvtool kel: the game's scene. The play globals set by hand, the music
// loader and the ambient track running each frame, script verbs that play the
// game's sound cues, music and ambient track and add sprites and numbers with
// the game's logics; a log of what the sound manager does, of the mix turning
// audible or silent, and of the commands posted.
#pragma once

#include <cstddef>

#include "kel32/Sound.h"

#include "game/play/AmbientMgr.h"

class CRezMgr;

namespace plat
{
class InputScript;
}

namespace tvtool
{

// A sound manager's event as the sound logs print it ("start NAME vol V pan
// P loop L", "fade NAME vol V ms M stop S", "end NAME" ...).
void SoundEventText(const SoundEvent& e, char* pOut, size_t nSize);

class CKelGame : public CSoundListener
{
public:
    ~CKelGame() override;

    // The game scene's verbs; pRez (may be null) holds the screens' sounds.
    void AddVerbs(plat::InputScript& script, CRezMgr* pRez);

    // After the engine started: the play globals, the music loader, the
    // ambient track, the game's logics; bPersonLog: the advisors' changes
    // each frame.
    void Start(bool bSoundLog, bool bCommandLog, bool bCapture, bool bPersonLog);

    // A frame's share before the engine pass: the input of the frame (its
    // script lines already posted), the clocks, the music loader, the ambient
    // track. Log lines start with g_nLineTick, the frame.
    void BeforeEngine(unsigned dwStep);
    // After it: the sound fades, the input used up, the mix and the commands
    // logged.
    void AfterEngine();

    // The music and ambient state as a log line.
    void Show();
    // "ambient-theme": the default track of a theme.
    void PlayTheme(const char* pTheme, unsigned long dwFadeMs);
    // "sounds": a screen's sounds under its name.
    void LoadStateSounds(const char* pState);

    void OnSoundEvent(const SoundEvent& e) override;

    // Milliseconds since the start.
    unsigned Ms() const;

private:
    void TakeInput();
    void CheckCapture();
    void LogCommands();

    CAmbientTrackPicker m_Picker;
    CRezMgr* m_pRez = nullptr;
    unsigned m_dwMs = 0;
    bool m_bStarted = false;
    bool m_bCapture = false;
    bool m_bSoundLog = false;
    bool m_bCommandLog = false;
    bool m_bAudible = false;
};

} // namespace tvtool
