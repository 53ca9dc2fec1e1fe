// The sound cues' scalings and names and the music loader's queue, on the
// game's engine with the capture device.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/core/HouseSounds.h"
#include "game/core/MusicLoader.h"
#include "game/core/Sounds.h"
#include "kel32/Kel.h"
#include "kel32/SoundMgr.h"
#include "lib/VekRandom/VekRandom.h"
#include "platform/audio/PlatAudio.h"
#include "platform/window/PlatInput.h"
#include "tests/game/core/GameSoundsFixture.h"

namespace
{

// The scaling tests set the globals the functions read, the master volume and g_Options, and put
// them back at the end. The GameSounds tests look at what a cue asked for: s_plays collects the
// names played, and m_Starts the starts and fades with their volume, pan and loop. Names are
// recorded in s_plays even when no such sound was added, while the tests that read volumes add
// their sounds first.
TEST(SoundScaling, VolumesAgainstTheMasterAndTheMusicVolume)
{
    struct Row
    {
        int nTop, nPercent, nWant;
    };
    // The wanted values fit 1 + (percent - 1) * (top - 1) / 99 in whole numbers: 50 percent of 80
    // is 1 + 49 * 79 / 99 = 40. The percentage is held to 1..100, so 150 gives the full 80 and -7
    // gives 1. Silence comes from a top of 0 and not from a percentage of 0.
    const Row rows[] = {{0, 0, 0},     {0, 1, 0},    {0, 50, 0},    {0, 100, 0},
                        {1, 0, 1},     {1, 1, 1},    {1, 50, 1},    {1, 100, 1},
                        {80, 0, 1},    {80, 1, 1},   {80, 50, 40},  {80, 100, 80},
                        {80, 150, 80}, {50, 50, 25}, {100, 50, 50}, {100, -7, 1}};
    for (const Row& r : rows)
    {
        CSoundMgr::SetMasterVolume(r.nTop);
        g_Options.nMusicVolume = r.nTop;
        EXPECT_EQ(r.nWant, Sounds_ScaleVolumeToMaster(r.nPercent)) << r.nTop << " " << r.nPercent;
        EXPECT_EQ(r.nWant, Sounds_ScaleMusicVolumeToMaster(r.nPercent))
            << r.nTop << " " << r.nPercent;
    }
    CSoundMgr::SetMasterVolume(100);
    GameOptions_Reset();
}

TEST(SoundScaling, SignBounceRampsFromFullToThirty)
{
    // A bounce takes 17.5 off 100, with halves rounded up: 82.5 is wanted as 83 and 47.5 as 48. At
    // 0 and below the volume stays full.
    const int want[][2] = {{-3, 100}, {0, 100}, {1, 83}, {2, 65}, {3, 48}, {4, 30}};
    for (const auto& w : want)
        EXPECT_EQ(w[1], Sounds_SignBounceVolume(w[0])) << w[0];
}

TEST(SoundScaling, NextTrackChain)
{
    // Tracks 1 to 4 go round, 4 leading back to 1; the other values tried, 0 and the special
    // tracks among them, lead to 1 as well.
    const int want[][2] = {{1, 2}, {2, 3},  {3, 4},  {4, 1}, {5, 1},
                           {0, 1}, {20, 1}, {98, 1}, {99, 1}};
    for (const auto& w : want)
    {
        g_Options.nMusicTrack = w[0];
        Sounds_NextMusicTrack(0);
        EXPECT_EQ(w[1], g_Options.nMusicTrack) << w[0];
    }
    // The lowest int makes the longest name: 10 characters of MUSIC_PLAY and 11 of number, 22 with
    // the terminator, which fits here. It is written as a difference because 2147483648 does not
    // fit an int.
    char sz[32];
    for (auto t : {std::make_pair(0, "MUSIC_TITLE"), std::make_pair(98, "MUSIC_SHIRE"),
                   std::make_pair(99, "MUSIC_GLOBE"), std::make_pair(20, "MUSIC_PLAY20"),
                   std::make_pair(-2147483647 - 1, "MUSIC_PLAY-2147483648")})
    {
        Sounds_GetMusicTrackName(t.first, sz);
        EXPECT_STREQ(t.second, sz);
    }
    GameOptions_Reset();
}

TEST_F(GameSounds, BaseSoundNamesAreBounded)
{
    Sounds_StarRating(0);
    Sounds_PlayBaseSound("GAME_X", -12);
    // The name is cut to 127 characters, so the 7 that should follow the 200 letters is lost.
    Sounds_PlayBaseSound(std::string(200, 'A').c_str(), 7);
    ASSERT_EQ(3u, s_plays.size());
    EXPECT_EQ("GAME_STARRATING0", s_plays[0]);
    EXPECT_EQ("GAME_X-12", s_plays[1]);
    EXPECT_EQ(std::string(127, 'A'), s_plays[2]);
}

TEST_F(GameSounds, FireworkVariantsAreSpreadEvenly)
{
    // A fixed seed gives the same draws on each run, so the bounds below do not fail by chance.
    // 3000 draws over three names come to about 1000 each, and the bounds leave 150 either way.
    Vek_SRand(7);
    std::map<std::string, int> n;
    for (int i = 0; i < 3000; ++i)
        HouseSounds_FireworkExplode();
    for (const std::string& s : s_plays)
        ++n[s];
    // Checked before the loop, where n[] would add a missing name with a count of 0 and so change
    // the size.
    ASSERT_EQ(3u, n.size());
    for (int k = 1; k <= 3; ++k)
    {
        int c = n["GAME_HOUSE_FIREWORKEXPLODE" + std::to_string(k)];
        EXPECT_GT(c, 850) << k;
        EXPECT_LT(c, 1150) << k;
    }
}

TEST_F(GameSounds, CuesWithTheirOwnVolumeAndPan)
{
    for (const char* p :
         {"GAME_SIGNBOUNCE", "GAME_MONEYADD", "GAME_TICTOC", "GAME_APPEALFLOWPOS",
          "GAME_GOALSCOMPLETED", "GAME_SIGNCONFETTIAPPEAR", "GAME_SIGNRATINGSAPPEAR"})
        ASSERT_NE(nullptr, Add(p)) << p;
    CSoundMgr::SetMasterVolume(80);
    Sounds_SignBounce(5);  // nothing
    Sounds_SignBounce(-3); // 80
    Sounds_SignBounce(2);  // 65 scaled: 1 + 64 * 79 / 99 = 52
    Sounds_MoneyAdd();
    // A landing of 0 plays nothing: the list of starts below has no entry between the money and
    // the ticks.
    Sounds_AppealFlowLand(0);
    // A leftover no-replay time must not swallow a tick: both are wanted below, and the time must
    // read 0 afterwards.
    m_pMgr->GetSound("GAME_TICTOC")->SetNoReplayTime(1000);
    Sounds_TickTock(95);
    Sounds_TickTock(-4);
    std::vector<std::string> want = {"GAME_SIGNBOUNCE", "GAME_SIGNBOUNCE", "GAME_MONEYADD",
                                     "GAME_TICTOC", "GAME_TICTOC"};
    ASSERT_EQ(want, m_Starts.names);
    // The tick's volume is not scaled but held between 0 and the master: 95 becomes 80, where
    // scaling would give 1 + 94 * 79 / 99 = 76, and -4 becomes 0.
    const int vol[] = {80, 52, 80, 80, 0};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(SoundEvent::Start, m_Starts.events[i].kind) << i;
        EXPECT_EQ(vol[i], m_Starts.events[i].volume) << i;
    }
    EXPECT_EQ(-80, m_Starts.events[2].pan);
    EXPECT_EQ(0u, m_pMgr->GetSound("GAME_TICTOC")->GetNoReplayTime());

    // The goals loop starts once, silent, fading in to the master volume.
    m_Starts.events.clear();
    Sounds_GoalsCompleted(true);
    // The second call must add no event; the two counted next are the start and the fade of the
    // first.
    Sounds_GoalsCompleted(true);
    ASSERT_EQ(2u, m_Starts.events.size());
    EXPECT_EQ(SoundEvent::Start, m_Starts.events[0].kind);
    EXPECT_EQ(0, m_Starts.events[0].volume);
    EXPECT_EQ(1, m_Starts.events[0].loop);
    EXPECT_EQ(SoundEvent::Fade, m_Starts.events[1].kind);
    EXPECT_EQ(80, m_Starts.events[1].volume);
    EXPECT_EQ(2000, m_Starts.events[1].ms);

    // The fade-out cues leave a silent sound alone.
    m_Starts.events.clear();
    Sounds_SignRatingsAppear_FadeOut();
    Sounds_SignConfettiAppear_FadeOut();
    EXPECT_TRUE(m_Starts.events.empty());
}

TEST_F(GameSounds, SoundOffPlaysNothing)
{
    ASSERT_NE(nullptr, Add("GAME_CHEAT"));
    CSoundMgr::SetSoundOff();
    EXPECT_EQ(0, Sounds_Cheat());
    // With the switch back on, the same cue returns 1, so the 0 before came from the switch and
    // not from a missing sound.
    CSound::s_bSoundOn = TRUE;
    EXPECT_EQ(1, Sounds_Cheat());
    // A cue is found by its function's name, and an unknown name answers false.
    EXPECT_FALSE(Sounds_PlayCue("Sounds_NoSuchCue"));
    EXPECT_TRUE(Sounds_PlayCue("Sounds_Cheat"));
}

TEST_F(GameSounds, UnloadQueueHoldsTwentyNamesWithoutRegardToCase)
{
    EXPECT_FALSE(g_MusicLoader.QueueMusicForUnloading("MUSIC_PLAY1")); // not loaded
    EXPECT_FALSE(g_MusicLoader.QueueMusicForUnloading(""));
    EXPECT_FALSE(g_MusicLoader.QueueMusicForUnloading(nullptr));
    // A name is queued only while its sound is loaded, so 21 are added: 20 fill the queue, and the
    // last is then refused for want of room.
    for (int i = 0; i < 21; ++i)
        ASSERT_NE(nullptr, Add("MUSIC_PLAY" + std::to_string(i)));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(
            g_MusicLoader.QueueMusicForUnloading(("MUSIC_PLAY" + std::to_string(i)).c_str()));
    EXPECT_FALSE(g_MusicLoader.QueueMusicForUnloading("MUSIC_PLAY20"));
    EXPECT_TRUE(g_MusicLoader.IsMusicQueuedForUnloading("music_play3"));
    EXPECT_TRUE(g_MusicLoader.RemoveMusicFromUnloadQueue("Music_Play3"));
    EXPECT_FALSE(g_MusicLoader.RemoveMusicFromUnloadQueue("MUSIC_PLAY3"));
    EXPECT_EQ(19, g_MusicLoader.GetNumQueued());

    // A playing sound stays; the silent ones go in one update.
    m_pMgr->GetSound("MUSIC_PLAY5")->PlayBuf(50, 0, 0, 1);
    g_MusicLoader.Update();
    // Of the 19 queued, 18 are silent and get unloaded, while MUSIC_PLAY5 keeps its place for a
    // later update. MUSIC_PLAY3 is silent too but stays loaded, since it was taken off the queue
    // above.
    EXPECT_EQ(1, g_MusicLoader.GetNumQueued());
    EXPECT_NE(nullptr, m_pMgr->GetSound("MUSIC_PLAY5"));
    EXPECT_EQ(nullptr, m_pMgr->GetSound("MUSIC_PLAY6"));
    EXPECT_NE(nullptr, m_pMgr->GetSound("MUSIC_PLAY3"));

    // A long name keeps 99 characters and the terminator.
    std::string sLong(150, 'M');
    ASSERT_NE(nullptr, Add(sLong));
    EXPECT_TRUE(g_MusicLoader.QueueMusicForUnloading(sLong.c_str()));
    EXPECT_TRUE(g_MusicLoader.IsMusicQueuedForUnloading(sLong.substr(0, 99).c_str()));
}

TEST_F(GameSounds, MissingTrackKeepsTheGlobals)
{
    g_Options.nMusicTrack = 3;
    g_nLastMusicTrack = 3;
    Sounds_MusicTrack(7, 1000);
    EXPECT_EQ(3, g_Options.nMusicTrack);
    EXPECT_EQ(3, g_nLastMusicTrack);
    g_nLastMusicTrack = 0;
}

} // namespace
