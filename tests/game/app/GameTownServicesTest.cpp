// The game's side of the town's services on the game's engine with the
// capture device.
#include <gtest/gtest.h>

#include "game/app/GameTownServices.h"
#include "tests/game/core/GameSoundsFixture.h"

namespace
{

// The town's job loops through the game's services: started looping at the
// scaled volume, set, faded, stopped with and without the fade; a missing
// sound is never playing and plays nothing.
TEST_F(GameSounds, TownJobLoopsThroughTheGameServices)
{
    ASSERT_NE(nullptr, Add("GAME_HOUSE_REPAIR"));
    CSoundMgr::SetMasterVolume(80);
    CTownServices& s = g_GameTownServices;
    EXPECT_FALSE(s.IsSoundLoopPlaying("GAME_HOUSE_REPAIR"));
    s.PlaySoundLoop("GAME_HOUSE_REPAIR", 100);
    EXPECT_TRUE(s.IsSoundLoopPlaying("GAME_HOUSE_REPAIR"));
    s.SetSoundLoopVolume("GAME_HOUSE_REPAIR", 40);
    s.FadeSoundLoop("GAME_HOUSE_REPAIR", 100, 500);
    s.StopSoundLoop("GAME_HOUSE_REPAIR", true);
    ASSERT_EQ(4u, m_Starts.events.size());
    const SoundEvent::Kind kinds[] = {SoundEvent::Start, SoundEvent::Volume, SoundEvent::Fade,
                                      SoundEvent::Fade};
    const int vols[] = {80, 32, 80, 0};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(kinds[i], m_Starts.events[i].kind) << i;
        EXPECT_EQ(vols[i], m_Starts.events[i].volume) << i;
    }
    EXPECT_EQ(1, m_Starts.events[0].loop);
    EXPECT_EQ(0, m_Starts.events[2].stopAtEnd);
    EXPECT_EQ(500, m_Starts.events[3].ms);
    EXPECT_EQ(1, m_Starts.events[3].stopAtEnd);
    s.StopSoundLoop("GAME_HOUSE_REPAIR", false);
    EXPECT_FALSE(s.IsSoundLoopPlaying("GAME_HOUSE_REPAIR"));

    m_Starts.events.clear();
    s.PlaySoundLoop("GAME_NO_SUCH_LOOP", 100);
    s.StopSoundLoop("GAME_NO_SUCH_LOOP", false);
    EXPECT_FALSE(s.IsSoundLoopPlaying("GAME_NO_SUCH_LOOP"));
    EXPECT_TRUE(m_Starts.events.empty());
    CSoundMgr::SetMasterVolume(100);
}

} // namespace
