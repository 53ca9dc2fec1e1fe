// Engine sounds on the capture back end: the no-replay time on the engine
// clock, directional pan with its defaults and limits, folder trees under a
// prefix, the first item of a name winning, the decoder slots.
#include "MacUtils/DSound/MacDSound.h"
#include "kel32/SoundMgr.h"
#include "kel32/WorldMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DSndMgr/DSndMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/audio/PlatAudio.h"
#include "platform/audio/PlatWav.h"
#include "platform/PlatThread.h"
#include "tests/kel32/KelTestUtil.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace keltest
{
namespace
{

// Drives an engine on a fake clock with its audio output captured, and checks what its sound
// manager loads, decodes and plays. SetUp opens the capture, starts the engine and writes a short
// silent WAV file; tests add sounds from that file or from a folder tree read through a resource
// manager. CRawDecoder is registered with the sound manager as a further format and counts its
// decodes, which is how tests tell an early decode from a late one and a worker thread from the
// main thread. Engine time stands still until ClockAt moves it, so replay checks give exact
// results.
std::string WavBytes(size_t samples)
{
    // Fields not set here keep the struct's defaults; 2 bytes a block at 88,200 bytes a second
    // means 16-bit mono at 44,100 Hz.
    plat::WavFormat f;
    f.channels = 1;
    f.blockAlign = 2;
    f.avgBytesPerSec = 44100 * 2;
    std::vector<unsigned char> pcm(samples * 2, 0);
    std::vector<unsigned char> wav = plat::MakeWav(f, pcm.data(), pcm.size());
    return std::string(wav.begin(), wav.end());
}

// Items of type RAW: their bytes are 8-bit mono samples at 11,025 Hz; one
// starting with "X" is damaged. Decodes on other threads are counted.
class CRawDecoder : public CSoundDecoderBase
{
public:
    CRawDecoder()
    {
        m_dwType = 0x524157; // RAW
        std::strcpy(m_szExtension, ".RAW");
    }
    // On success the format and the samples are fresh heap blocks handed over through the
    // out-parameters; on failure the out-parameters are left untouched.
    BOOL Decode(unsigned char const* data, unsigned long size, WAVEFORMATEX** format,
                unsigned char** samples, unsigned long* sampleBytes) override
    {
        if (!plat::IsMainThread())
            ++m_nElsewhere;
        // Counted before the data is looked at, so refused items count as decodes too.
        ++m_nDecodes;
        // The size is tested first because an empty item has no first byte to read.
        if (!size || data[0] == 'X' || data[0] == 'Y')
            return FALSE;
        WAVEFORMATEX* f = (WAVEFORMATEX*)std::calloc(1, sizeof(WAVEFORMATEX));
        f->wFormatTag = 1;
        f->nChannels = 1;
        f->nSamplesPerSec = 11025;
        f->nAvgBytesPerSec = 11025;
        f->nBlockAlign = 1;
        f->wBitsPerSample = 8;
        *format = f;
        *samples = (unsigned char*)std::malloc(size);
        std::memcpy(*samples, data, size);
        *sampleBytes = size;
        return TRUE;
    }
    // "X" is seen to be damaged without decoding; "Y" only when decoded.
    bool IsWhole(const unsigned char* data, unsigned long size) override
    {
        // An empty item is not whole either, the same answer Decode gives for it.
        return size && data[0] != 'X';
    }
    // Stands for decoder options that may change between the load of a sound and its decoding; the
    // deferred test changes them in between.
    unsigned long GetSettings() const override { return m_nSettings; }
    // Notes the settings it was given and goes on to Decode, so both entry points share the same
    // counters.
    BOOL DecodeWith(unsigned long settings, unsigned char const* data, unsigned long size,
                    WAVEFORMATEX** format, unsigned char** samples,
                    unsigned long* sampleBytes) override
    {
        m_nDecodedWith = settings;
        return Decode(data, size, format, samples, sampleBytes);
    }
    // Atomic because worker threads may decode several items at the same time.
    std::atomic<int> m_nElsewhere{0};
    std::atomic<int> m_nDecodes{0};
    unsigned long m_nSettings = 0, m_nDecodedWith = 0;
};

class EngineSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The capture has to be open before the engine starts, so that the engine finds it as its
        // sound device.
        ASSERT_TRUE(plat::audio::OpenCapture());
        FakeNow() = 0;
        ASSERT_TRUE(StartEngine(m_kel, 1024, 768, KELFLAG_DSPRIORITY, &ReadFakeClock));
        m_sounds = m_kel.GetSoundMgr();
        // 441 samples at 44,100 Hz last 10 ms.
        m_dir.Write("W.WAV", WavBytes(441));
    }
    void TearDown() override
    {
        m_kel.Term();
        // The clock function is static and outlives this engine, so it is reset for the tests that
        // follow.
        CKelObj::SetClock(nullptr);
        plat::audio::Close();
    }
    // Sets the fake time and then runs one engine update, so that the next play is judged in a new
    // frame at that time.
    void ClockAt(DWORD ms)
    {
        FakeNow() = ms;
        m_kel.UpdateObjects(1);
    }
    // The names differ but the file is the same, which lets a test compare two sounds with
    // identical data.
    CSound* Wav(const char* name) { return m_sounds->AddSound(name, (m_dir / "W.WAV").c_str()); }

    tvtest::TempDir m_dir;
    CKel m_kel;
    CSoundMgr* m_sounds = nullptr;
};

TEST_F(EngineSounds, NoReplayTimeCountsOnTheEngineClock)
{
    CSound* s = Wav("W");
    ASSERT_NE(nullptr, s);
    // After a start at 1000 the sound is free again at 1000 + 33 = 1033; 1032 is one millisecond
    // too early.
    s->SetNoReplayTime(33);
    ClockAt(1000);
    EXPECT_EQ(1, s->Play());
    EXPECT_EQ(0, s->Play()); // the same frame
    ClockAt(1032);
    EXPECT_EQ(0, m_sounds->PlaySound("W"));
    // A refused play must not move the start time, or repeated requests would put off the next
    // start for ever.
    EXPECT_EQ(1000u, s->GetLastStartTime());
    ClockAt(1033);
    EXPECT_EQ(1, m_sounds->PlaySound("W"));
    EXPECT_EQ(1033u, s->GetLastStartTime());
    EXPECT_EQ(0, m_sounds->PlaySound("NONE"));
}

TEST_F(EngineSounds, DirectionalPanFollowsTheOffset)
{
    CSound* s = Wav("W");
    CSound* given = Wav("GIVEN");
    ASSERT_TRUE(s && given);
    // With limit and distance 0 the pan is full at an offset of 341: 170 * 100 / 341 is 49.8, cut
    // to 49, and larger offsets stay at 100 or -100. The row with 100 and 341 expects 29, which is
    // (200 - 100) * 100 / 341 cut down.
    struct Case
    {
        int dx, limit, distance, pan;
    } cases[] = {
        {170, 0, 0, 49},    {341, 0, 0, 100},    {5000, 0, 0, 100},
        {-500, 0, 0, -100}, {200, 100, 341, 29}, {0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The same sound serves each case and the clock does not move between them, so it is
        // stopped first.
        s->Stop();
        EXPECT_EQ(1, s->PlayDirectional(1000 + c.dx, 1000, c.limit, c.distance)) << c.dx;
        // The pan the buffer took is the one given to it directly.
        given->GetBuffer()->SetPan(c.pan);
        EXPECT_EQ(given->GetBuffer()->GetPanDB(), s->GetBuffer()->GetPanDB()) << c.dx;
    }
    // No reference and no main plane: nothing plays.
    EXPECT_EQ(0, s->PlayDirectional(10, 0, 0, 0));
    EXPECT_EQ(0, m_sounds->PlayDirectionalSound("W", 10, 0, 0));
    // With one, its x is the reference.
    CWorldMgr* world = m_kel.GetWorldMgr();
    ASSERT_NE(nullptr, world->AddPlane(256, 4, 16, 16, 100, 100, "main"));
    ASSERT_TRUE(world->SetMainPlane(0));
    // A reference of 0 now gives way to the plane's x: 1170 - 1000 is 170, pan 49 as in the
    // table's first row, and 830 - 1000 is -170, pan -49.
    world->SetPosition(1000, 0);
    s->Stop();
    EXPECT_EQ(1, s->PlayDirectional(1170, 0, 0, 0));
    given->GetBuffer()->SetPan(49);
    EXPECT_EQ(given->GetBuffer()->GetPanDB(), s->GetBuffer()->GetPanDB());
    s->Stop();
    EXPECT_EQ(1, m_sounds->PlayDirectionalSound("W", 830, 0, 0));
    given->GetBuffer()->SetPan(-49);
    EXPECT_EQ(given->GetBuffer()->GetPanDB(), s->GetBuffer()->GetPanDB());
}

TEST_F(EngineSounds, FolderTreesLoadUnderThePrefix)
{
    m_dir.Write("TREE/SND/A/SHORT.WAV", WavBytes(100));
    m_dir.Write("TREE/SND/B.WAV", WavBytes(100));
    // 0x80 is the middle of the unsigned 8-bit range, so these items are silent.
    m_dir.Write("TREE/SND/B.RAW", std::string(64, '\x80'));
    m_dir.Write("TREE/SND/C.RAW", std::string(64, '\x80'));
    m_dir.Write("TREE/SND/D.TXT", "not a sound");
    CRezMgr rez;
    ASSERT_TRUE(rez.Open((m_dir / "TREE").c_str(), true, false));
    CRawDecoder raw;
    ASSERT_TRUE(m_sounds->AddSoundFormat(&raw));
    // Names are built from the prefix, the folders and the item without its extension, joined by
    // the separator. A/SHORT, B and C make three; D has no decoder for its type.
    EXPECT_EQ(3, m_sounds->AddSounds(rez.GetDirFromPath("SND"), "GAME", "_"));
    EXPECT_TRUE(m_sounds->ExistSound("GAME_A_SHORT"));
    EXPECT_TRUE(m_sounds->ExistSound("GAME_B")); // one sound from the two B items
    EXPECT_TRUE(m_sounds->ExistSound("GAME_C"));
    EXPECT_FALSE(m_sounds->ExistSound("GAME_D"));
    EXPECT_TRUE(m_sounds->ExistPrefix("GAME_A"));
    // Starts with GAME but lacks the separator after it, so removing the GAME tree has to leave it
    // alone.
    ASSERT_NE(nullptr, Wav("GAMEOVER"));
    EXPECT_EQ(3, m_sounds->RemoveSounds("GAME", "_"));
    EXPECT_EQ(1, m_sounds->GetNumSounds());
    EXPECT_TRUE(m_sounds->ExistSound("GAMEOVER"));
}

// The names of the items in progress calls, in order.
std::vector<std::string> s_progressNames;
// Notes "-" for a call made while no item is being loaded, so such calls would show up in the
// comparison as well.
int NameProgress(CKel* kel)
{
    s_progressNames.push_back(kel->GetLoadItem() ? kel->GetLoadItem()->GetName() : "-");
    return 0;
}

// Loads the same tree twice, first without worker threads and then with three, and demands the
// same progress calls and the same sounds. Threads may change when an item is decoded but not the
// order or the outcome of the load.
TEST_F(EngineSounds, DecodedAheadLoadsAsTheMainThreadAlone)
{
    // Sounds of lengths by number in two folders, with a damaged and an
    // empty one, WAVE items and a name given twice among them.
    for (int n = 1; n <= 20; ++n)
        m_dir.Write("TREE/SND/A/" + std::to_string(n) + ".RAW",
                    std::string((size_t)(10 + n), (char)(0x40 + n)));
    m_dir.Write("TREE/SND/B/1.RAW", "X damaged");
    m_dir.Write("TREE/SND/B/2.RAW", "");
    m_dir.Write("TREE/SND/B/3.WAV", WavBytes(300));
    m_dir.Write("TREE/SND/B/3.RAW", std::string(50, '\x80'));
    m_dir.Write("TREE/SND/B/4.RAW", std::string(70, '\x81'));
    CRezMgr rez;
    ASSERT_TRUE(rez.Open((m_dir / "TREE").c_str(), true, false));
    CRawDecoder raw;
    ASSERT_TRUE(m_sounds->AddSoundFormat(&raw));
    m_kel.SetFlag(KELFLAG_LOADPROGRESS);
    m_kel.SetLoadProgressFunc(&NameProgress);
    std::vector<std::string> runs[2];
    for (int r = 0; r < 2; ++r)
    {
        // Set before AddSounds, so that the load about to start runs with this number of workers.
        setenv("TV_WORKER_THREADS", r == 0 ? "0" : "3", 1);
        raw.m_nElsewhere = 0;
        s_progressNames.clear();
        // Folder A gives 20 sounds. Folder B adds two: the shared name 3 and item 4, as item 1 is
        // damaged and item 2 is empty.
        EXPECT_EQ(22, m_sounds->AddSounds(rez.GetDirFromPath("SND"), "S", "_"));
        runs[r] = s_progressNames;
        // Asks for names that do not exist too, such as S_B_5, so that a sound too many in one run
        // would be noticed. An entry holds the size and rate: S_A_5 has 10 + 5 = 15 bytes at
        // 11025. For S_B_3 they also tell whether the WAV or the RAW item won.
        for (const char* folder : {"A", "B"})
            for (int n = 1; n <= 20; ++n)
            {
                std::string name = std::string("S_") + folder + "_" + std::to_string(n);
                CSound* sound = m_sounds->GetSound(name.c_str());
                WAVEFORMATEX format = {};
                unsigned long written = 0;
                if (sound)
                    sound->GetBuffer()->GetFormat(&format, sizeof(format), &written);
                runs[r].push_back(name + " " +
                                  (sound ? std::to_string(sound->GetBufferSize()) + " " +
                                               std::to_string(format.nSamplesPerSec)
                                         : "none"));
            }
        if (r == 0)
        {
            EXPECT_EQ(0, raw.m_nElsewhere.load()); // no workers
        }
        // Empties the manager, so that the second run loads from the same starting point.
        EXPECT_EQ(22, m_sounds->RemoveSounds("S", "_"));
    }
    // The environment belongs to the whole process and would otherwise affect later tests.
    unsetenv("TV_WORKER_THREADS");
    m_kel.SetLoadProgressFunc(nullptr);
    EXPECT_EQ(runs[0], runs[1]);
    // The list was cleared at the start of the second run, so this is one call for each sound that
    // run loaded; the comparison above carries it over to the first.
    EXPECT_EQ(22u, s_progressNames.size());
}

TEST_F(EngineSounds, WaitingSoundsDecodeOnFirstUse)
{
    m_dir.Write("W/SND/1.RAW", std::string(30, '\x41'));
    m_dir.Write("W/SND/2.RAW", "X seen to be damaged");
    m_dir.Write("W/SND/3.RAW", std::string(60, '\x43'));
    m_dir.Write("W/SND/4.RAW", "Y damaged inside");
    CRezMgr rez;
    ASSERT_TRUE(rez.Open((m_dir / "W").c_str(), true, false));
    CRawDecoder raw;
    ASSERT_TRUE(m_sounds->AddSoundFormat(&raw));
    // Has to be set before the load, as it is AddSounds that chooses between decoding and waiting.
    m_sounds->SetDeferDecoding(TRUE);
    // The settings in force during the load; they are changed to 9 before the first play to show
    // which value is used.
    raw.m_nSettings = 7;
    // The one seen to be damaged is decoded at once and refused, as before.
    EXPECT_EQ(3, m_sounds->AddSounds(rez.GetDirFromPath("SND"), "S", "_"));
    // The single decode is item 2, which IsWhole turned down. Item 4 passes IsWhole and waits like
    // the good ones.
    EXPECT_EQ(1, raw.m_nDecodes.load());
    CSound* one = m_sounds->GetSound("S_1");
    CSound* three = m_sounds->GetSound("S_3");
    CSound* four = m_sounds->GetSound("S_4");
    ASSERT_TRUE(one && three && four);
    EXPECT_EQ(nullptr, m_sounds->GetSound("S_2"));
    for (CSound* s : {one, three, four})
    {
        // A waiting sound is valid yet has no buffer, so code holding a valid sound may still get
        // null from GetBuffer.
        EXPECT_TRUE(s->IsValid());
        EXPECT_TRUE(s->IsWaiting());
        EXPECT_EQ(nullptr, s->GetBuffer());
    }
    // Asking whether they play, or stopping a type, decodes nothing.
    EXPECT_TRUE(m_sounds->SetTypeFlags("S_1", 2));
    m_sounds->StopSoundsForType(2);
    EXPECT_FALSE(one->IsAnyPlaying());
    EXPECT_FALSE(one->IsBufPlaying());
    EXPECT_EQ(1, raw.m_nDecodes.load());
    // The first play decodes, once, under the settings of the load.
    raw.m_nSettings = 9;
    EXPECT_EQ(1, one->Play());
    // Item 2 during the load and item 1 now.
    EXPECT_EQ(2, raw.m_nDecodes.load());
    EXPECT_EQ(7u, raw.m_nDecodedWith);
    EXPECT_FALSE(one->IsWaiting());
    // The type was set while the sound was waiting and has to survive the decoding.
    EXPECT_EQ(2u, one->GetTypeFlags());
    ClockAt(1000);
    EXPECT_EQ(1, one->Play());
    EXPECT_EQ(2, raw.m_nDecodes.load());
    // Its size and its format for the primary buffer decode it too.
    EXPECT_EQ(60u, three->GetBufferSize());
    EXPECT_EQ(1, m_sounds->SetPrimaryBufferFormat(three, 1, 0));
    // Up by one for the two calls together: the size request decoded the sound and the format
    // request used the result.
    EXPECT_EQ(3, raw.m_nDecodes.load());
    // Damaged inside: valid until the play that finds out, then dropped.
    EXPECT_EQ(0, four->Play());
    EXPECT_FALSE(four->IsValid());
    EXPECT_EQ(0, four->Play());
    // The second play of the failed sound returns 0 without trying to decode again.
    EXPECT_EQ(4, raw.m_nDecodes.load());
    m_sounds->SetDeferDecoding(FALSE);
    // The sound that failed is no longer valid but stays listed until it is removed, hence three.
    EXPECT_EQ(3, m_sounds->RemoveSounds("S", "_"));
}

// Slots are filled in the order of adding, so the tenth decoder is at index 9 and the eleventh is
// refused.
TEST_F(EngineSounds, TenDecoderSlots)
{
    CRawDecoder raw[11];
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(m_sounds->AddSoundFormat(&raw[i])) << i;
    EXPECT_FALSE(m_sounds->AddSoundFormat(&raw[10]));
    EXPECT_EQ(&raw[9], m_sounds->GetSoundFormat(9));
}

TEST_F(EngineSounds, TypeBitsStopAndSetVolume)
{
    CSound* music = Wav("MUSIC");
    CSound* click = Wav("CLICK");
    ASSERT_TRUE(music && click);
    EXPECT_TRUE(m_sounds->SetTypeFlags("MUSIC", 2));
    EXPECT_FALSE(m_sounds->SetTypeFlags("NONE", 2));
    EXPECT_EQ(1, music->PlayBuf(100, 0, 0, 1));
    EXPECT_EQ(1, click->PlayBuf(100, 0, 0, 1));
    // Returns the number of sounds stopped: CLICK, which does not carry bit 2.
    EXPECT_EQ(1, m_sounds->StopSoundsExceptType(2));
    EXPECT_TRUE(music->IsBufPlaying());
    EXPECT_FALSE(click->IsBufPlaying());
    EXPECT_EQ(1, m_sounds->SetVolumeForType(2, 50));
    // The volume read back may be off by one from the value set.
    EXPECT_NEAR(50, music->GetBuffer()->GetVolume(), 1);
    // Types are bits in a mask, so type 0 matches no sound.
    EXPECT_EQ(0, m_sounds->StopSoundsForType(0));
}

TEST_F(EngineSounds, PrimaryFormatFromASound)
{
    CSound* s = Wav("W");
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(1, m_sounds->SetPrimaryBufferFormat(s, 1, 0));
    EXPECT_EQ(0, m_sounds->SetPrimaryBufferFormat(nullptr, 1, 0));
}

TEST_F(EngineSounds, SpritesForgetRemovedSounds)
{
    m_kel.GetLogicMgr()->AddLogic(&TraceLogic, "TraceLogic", 0);
    ASSERT_NE(nullptr, Wav("A"));
    ASSERT_NE(nullptr, Wav("B"));
    CKel overlay;
    // The secondary engine shares the first one's sounds: its sprite finds "A", which was added
    // through the first engine. As a local it is destroyed before TearDown ends that engine.
    ASSERT_TRUE(overlay.InitAsSecondary(&m_kel));
    CSprite* mine = m_kel.GetDynamicMgr()->AddSprite(1, 0, 0, 0, "TraceLogic", 0);
    CSprite* theirs = overlay.GetDynamicMgr()->AddSprite(2, 0, 0, 0, "TraceLogic", 0);
    ASSERT_TRUE(mine && theirs);
    EXPECT_FALSE(mine->SetSound("NONE"));
    EXPECT_TRUE(mine->SetSound("A"));
    EXPECT_TRUE(theirs->SetSound("A"));
    // Removal has to clear the pointer in the sprites of both engines, or they would go on
    // pointing at a sound that is gone.
    EXPECT_TRUE(m_sounds->RemoveSound("A"));
    EXPECT_EQ(nullptr, mine->GetSound());
    EXPECT_EQ(nullptr, theirs->GetSound());
    EXPECT_TRUE(mine->SetSound("B"));
    // Shutting the device down drops the remaining sounds, and sprites must let go of them in the
    // same way.
    EXPECT_TRUE(m_kel.ShutdownDirectSound());
    EXPECT_EQ(nullptr, mine->GetSound());
}

// Shutdown empties the sound list, so after the restart "W" is added anew under its old name. A
// restart while the device is running succeeds as well.
TEST_F(EngineSounds, ShutdownAndRestartOfTheDevice)
{
    ASSERT_NE(nullptr, Wav("W"));
    EXPECT_TRUE(m_kel.ShutdownDirectSound());
    EXPECT_EQ(0, m_sounds->GetNumSounds());
    EXPECT_FALSE(m_kel.GetDirectSoundMgr()->IsInitialized());
    EXPECT_TRUE(m_kel.RestartDirectSound());
    EXPECT_TRUE(m_kel.GetDirectSoundMgr()->IsInitialized());
    EXPECT_TRUE(m_kel.RestartDirectSound()); // already running
    ASSERT_NE(nullptr, Wav("W"));
}

} // namespace
} // namespace keltest
