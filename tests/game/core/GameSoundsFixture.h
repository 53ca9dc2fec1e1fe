// The game's engine on the capture device with a hand-driven clock, every
// sound event and every play by name seen, and sounds of a second's silence
// added by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/core/GameOptions.h"
#include "game/core/MusicLoader.h"
#include "kel32/Kel.h"
#include "kel32/SoundMgr.h"
#include "platform/audio/PlatAudio.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

class GameSounds : public ::testing::Test
{
protected:
    struct Starts : CSoundListener
    {
        std::vector<SoundEvent> events;
        std::vector<std::string> names;
        void OnSoundEvent(const SoundEvent& e) override
        {
            events.push_back(e);
            names.push_back(e.name);
        }
    };

    static inline std::vector<std::string> s_plays;
    static void OnPlay(const char* pName, void*) { s_plays.push_back(pName); }

    void SetUp() override
    {
        ASSERT_TRUE(plat::audio::OpenCapture());
        tvtest::FakeNow() = 100000;
        ASSERT_TRUE(
            tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_DSPRIORITY, &tvtest::ReadFakeClock));
        m_pMgr = g_Kel.GetSoundMgr();
        m_pMgr->SetPlayListener(OnPlay, nullptr);
        m_pMgr->SetListener(&m_Starts);
        CSoundMgr::SetMasterVolume(100);
        s_plays.clear();
        g_MusicLoader.Init();
    }
    void TearDown() override
    {
        g_MusicLoader.Term();
        m_pMgr->SetListener(nullptr);
        m_pMgr->SetPlayListener(nullptr, nullptr);
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
        plat::audio::Close();
        GameOptions_Reset();
    }
    // A second of silence at 22,050 Hz, 8 bits, under the name.
    CSound* Add(const std::string& name)
    {
        WAVEFORMATEX f = {};
        f.wFormatTag = 1;
        f.nChannels = 1;
        f.nSamplesPerSec = 22050;
        f.nAvgBytesPerSec = 22050;
        f.nBlockAlign = 1;
        f.wBitsPerSample = 8;
        return m_pMgr->AddSound(name.c_str(), &f, 22050, 0x100EA);
    }

    CSoundMgr* m_pMgr = nullptr;
    Starts m_Starts;
};
