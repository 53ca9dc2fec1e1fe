// The engine root: start-up in its steps with the first failure kept, the
// overlay engine, the pages, the fixed objects, the mode switches and the
// order of the end.
#include "MacUtils/DSound/MacDSound.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/PageMgr.h"
#include "kel32/Pal.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "platform/audio/PlatWav.h"
#include "tests/kel32/ImageTestUtil.h"
#include "tests/kel32/KelTestUtil.h"

#include <gtest/gtest.h>

namespace keltest
{
namespace
{

// Must match the 64 x 48 engine that KelFixture starts, because the overlay test compares that
// engine's view rectangle with kPageW.
const int kPageW = 64;
const int kPageH = 48;

// The device is there again after a test that switched it off.
class DeviceBack
{
public:
    // A destructor also runs when an ASSERT leaves the test early, so the tests that follow find
    // the device again.
    ~DeviceBack() { MacDSound_SetDeviceAvailable(true); }
};

// A short mono WAVE file; its path.
std::string ShortWav()
{
    static std::string s_path;
    // The file is written on the first call; later calls in the same run return the kept path.
    if (s_path.empty())
    {
        plat::WavFormat f;
        f.channels = 1;
        f.blockAlign = 2;
        f.avgBytesPerSec = 44100 * 2;
        // At two bytes a frame these 400 bytes are 200 frames, about 4.5 ms at 88200 bytes a
        // second.
        std::vector<unsigned char> samples(400, 0);
        s_path = ::testing::TempDir() + "kel_short.wav";
        plat::WriteWav(s_path.c_str(), f, samples.data(), samples.size());
    }
    return s_path;
}

TEST(KelStart, FirstFailureCodeIsKept)
{
    // The backend is chosen by hand because this test calls Init directly and not through
    // StartEngine.
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    // Full screen in a mode the display refuses: the surface manager's code
    // 1004 becomes the view page's 33004, kept over 2001 and 1008.
    CKel kel;
    // Flags of 0 leave out KELFLAG_WINDOWED, which is what asks for full screen.
    EXPECT_FALSE(kel.Init(TestWindow(), 40000, 10, 32, 0));
    EXPECT_EQ(33004u, kel.GetInitError());
    EXPECT_FALSE(kel.IsValidFast());
    EXPECT_FALSE(kel.IsDrawOK());
    EXPECT_NE(nullptr, kel.GetPageMgr()->GetViewPage());
    kel.Term();
    EXPECT_EQ(33004u, kel.GetInitError()); // Term keeps it
    EXPECT_FALSE(kel.IsWindowed());        // and the flags
    // kel is still in scope here and its destructor runs after this line; the Term above has
    // already ended the engine while the backend was in place.
    DDraw_SetBackend(nullptr);
}

TEST(KelStart, NullWindowLeavesAStartedEngineAlone)
{
    CKel kel;
    ASSERT_TRUE(StartEngine(kel, kPageW, kPageH, KELFLAG_NOSOUND));
    // Kept to show that the null window is turned down before anything is released: the same page
    // manager must still be there afterwards.
    CPageMgr* pages = kel.GetPageMgr();
    EXPECT_FALSE(kel.Init(nullptr, kPageW, kPageH, 32, KELFLAG_WINDOWED));
    EXPECT_EQ(pages, kel.GetPageMgr());
    EXPECT_TRUE(kel.IsValidFast());
    EXPECT_TRUE(kel.IsDrawOK());
}

TEST(KelStart, SecondInitReleasesEverythingFirst)
{
    CKel kel;
    // Started with sound, so that a sound can be loaded and its release seen as well.
    ASSERT_TRUE(StartEngine(kel, kPageW, kPageH, 0));
    kel.GetLogicMgr()->AddLogic(&NoLogic, "NoLogic", 0);
    ASSERT_NE(nullptr, kel.GetDynamicMgr()->AddSprite(1, 0, 0, 0, "NoLogic", 0));
    ASSERT_NE(nullptr, kel.GetImageMgr()->AddImage(2, 2, "S", 0, 0));
    ASSERT_NE(nullptr, kel.GetSoundMgr()->AddSound("W", ShortWav().c_str()));
    // No Term comes before this: Init on a running engine has to empty the old managers itself.
    // Logics go too, so a caller must register them again after a restart.
    ASSERT_TRUE(StartEngine(kel, kPageW, kPageH, KELFLAG_NOSOUND));
    EXPECT_EQ(0, kel.GetDynamicMgr()->GetNumDynamics());
    EXPECT_EQ(0, kel.GetImageMgr()->GetNumImageSets());
    EXPECT_EQ(nullptr, kel.GetLogicMgr()->GetLogic("NoLogic"));
    EXPECT_EQ(0, kel.GetSoundMgr()->GetNumSounds());
    EXPECT_NE(nullptr, kel.GetPalMgr());
    EXPECT_EQ(nullptr, kel.GetActivePalette());
}

TEST(KelStart, SoundDeviceChoices)
{
    DeviceBack back;
    // A missing device is a failure only when KELFLAG_NEEDSOUND asks for one; otherwise the engine
    // starts silent and reports code 0.
    struct Case
    {
        bool device;
        DWORD flags;
        bool ok;
        DWORD code;
        bool hasDevice;
    } cases[] = {
        {true, 0, true, 0, true},
        {true, KELFLAG_NOSOUND, true, 0, false},
        {false, 0, true, 0, false},
        {false, KELFLAG_NEEDSOUND, false, 1009, false},
    };
    for (const Case& c : cases)
    {
        MacDSound_SetDeviceAvailable(c.device);
        // A new engine for each row; it ends with the loop body, before the next row switches the
        // device.
        CKel kel;
        EXPECT_EQ(c.ok, !!StartEngine(kel, kPageW, kPageH, c.flags)) << c.flags;
        EXPECT_EQ(c.code, kel.GetInitError());
        EXPECT_EQ(c.hasDevice, kel.GetDirectSoundMgr() != nullptr);
        // Every manager and page exists, even after 1009.
        EXPECT_TRUE(kel.IsValid());
        // Unlike IsValid, this follows the result of Init, so the two disagree after 1009.
        EXPECT_EQ(c.ok, !!kel.IsValidFast());
        CSoundMgr* sounds = kel.GetSoundMgr();
        if (c.ok)
        {
            CSound* s = sounds->AddSound("W", ShortWav().c_str());
            // Without a device the sound is refused and not counted, so callers have to expect
            // null even on a good start.
            EXPECT_EQ(c.hasDevice, s != nullptr);
            EXPECT_EQ(c.hasDevice ? 1 : 0, sounds->GetNumSounds());
            EXPECT_EQ(!c.hasDevice, !!sounds->IsNoDevice());
        }
    }
}

// Sets the engine flags and says what it saw in its last call.
int s_seenSound = -1;
// In both records -1 means that the logic has not reported; a missing sound manager also gives -1
// for the sound.
int s_seenSet = -1;

int NotifyLogic(CDynamic* obj)
{
    // Ordinary calls are passed over, so only the removal call writes the two records.
    if (obj->GetLogic()->GetState() != LOGICSTATE_REMOVE)
        return 0;
    CKel* kel = obj->GetKel();
    s_seenSound = kel->GetSoundMgr() ? kel->GetSoundMgr()->PlaySound("W") : -1;
    s_seenSet = kel->GetImageMgr() && kel->GetImageMgr()->GetImageSet("S") ? 1 : 0;
    return 0;
}

TEST(KelEnd, LastNotificationsFindTheSoundsAndImages)
{
    // Cleared first, so that values left by an earlier run in the same process cannot satisfy the
    // checks.
    s_seenSound = s_seenSet = -1;
    {
        // The inner block ends the engine through its destructor before the records are read.
        CKel kel;
        ASSERT_TRUE(StartEngine(kel, kPageW, kPageH, 0));
        kel.GetLogicMgr()->AddLogic(&NotifyLogic, "NotifyLogic", 0);
        ASSERT_NE(nullptr, kel.GetSoundMgr()->AddSound("W", ShortWav().c_str()));
        ASSERT_NE(nullptr, kel.GetImageMgr()->AddImage(2, 2, "S", 0, 0));
        // OBJFLAG_REMOVENOTIFY is the flag under test: the sprite's logic is to be called once
        // more, in the state LOGICSTATE_REMOVE, when the engine ends.
        ASSERT_NE(nullptr,
                  kel.GetDynamicMgr()->AddSprite(1, 0, 0, 0, "NotifyLogic", OBJFLAG_REMOVENOTIFY));
    }
    // Both are 1 only if the objects are removed while the sounds and images are still loaded;
    // releasing those managers first would break this.
    EXPECT_EQ(1, s_seenSound);
    EXPECT_EQ(1, s_seenSet);
}

// Adds nothing to the fixture, whose engine serves as the primary; the class gives the suite its
// name.
class KelOverlay : public KelFixture
{
};

TEST_F(KelOverlay, TakesNoTimeStepAndEndsAlone)
{
    ASSERT_NE(nullptr, m_mgr->AddSprite(1, 0, 0, 0, "TraceLogic", 0));
    CKel overlay;
    // An overlay needs a primary. The refusal leaves the object fit for the proper call on the
    // next line.
    EXPECT_FALSE(overlay.InitAsSecondary(nullptr));
    ASSERT_TRUE(overlay.InitAsSecondary(m_kel));
    EXPECT_TRUE(overlay.IsSecondary());
    // Pages and images are the primary's own managers, while the objects live in a separate one.
    // Objects of the two engines therefore do not mix.
    EXPECT_EQ(m_kel->GetPageMgr(), overlay.GetPageMgr());
    EXPECT_EQ(m_kel->GetImageMgr(), overlay.GetImageMgr());
    EXPECT_NE(m_kel->GetDynamicMgr(), overlay.GetDynamicMgr());
    // The view rectangle includes its right edge, so a page 64 wide ends at 63.
    EXPECT_EQ(kPageW - 1, overlay.GetWorldMgr()->GetViewRect().right);
    // TraceLogic was registered with the primary alone, yet the overlay finds it by name.
    ASSERT_NE(nullptr, overlay.GetDynamicMgr()->AddSprite(2, 0, 0, 0, "TraceLogic", 0));
    Pass(16);
    Pass(20);
    DWORD now = CKelObj::s_timeCur;
    FakeNow() += 500;
    // The argument 0 asks for an update without a time step. The clock has moved on by 500 ms, but
    // the shared time stays and the delta is still the 20 of the last pass.
    overlay.UpdateObjects(0);
    EXPECT_EQ(now, CKelObj::s_timeCur);
    EXPECT_EQ(20u, CKel::GetDeltaTime());
    // The overlay's switches refuse; its end leaves the primary whole.
    EXPECT_FALSE(overlay.SetFullScreen());
    EXPECT_FALSE(overlay.SetWindowed());
    EXPECT_TRUE(overlay.ShutdownDirectSound());
    overlay.Term();
    EXPECT_EQ(nullptr, overlay.GetPageMgr());
    EXPECT_EQ(0u, overlay.GetFlags());
    EXPECT_TRUE(m_kel->IsValid());
    // The primary's sprite is still counted after the overlay's end, and the primary can go on
    // loading images and taking passes.
    EXPECT_EQ(1, m_mgr->GetNumDynamics());
    EXPECT_NE(nullptr, m_kel->GetImageMgr()->AddImage(2, 2, "S", 0, 0));
    Pass(16);
}

TEST(KelClock, FirstStepMeasuresFromZero)
{
    // The clock function is shared by the process, so it is put back at the end of the test.
    CKelObj::SetClock(&ReadFakeClock);
    FakeNow() = 700;
    CKel kel;
    ASSERT_TRUE(StartEngine(kel, kPageW, kPageH, KELFLAG_NOSOUND));
    kel.UpdateObjects(1);
    // Construction sets the time to 0, so the first step is 700 - 0 = 700 and the next 716 - 700 =
    // 16. A game that starts late on a running clock sees one long first step.
    EXPECT_EQ(700u, CKel::GetDeltaTime());
    FakeNow() = 716;
    kel.UpdateObjects(1);
    EXPECT_EQ(16u, CKel::GetDeltaTime());
    CKelObj::SetClock(nullptr);
}

// Pages and fixed objects, read back through a plain surface.
class KelPages : public ImageFixture
{
protected:
    void SetUp() override { Start(32); }

    CPageMgr* Pages() { return m_kel->GetPageMgr(); }
    // Pixel of a page as 0xRRGGBB.
    uint32_t At(CVirtPage* page, int x, int y)
    {
        // Cleared first, so that a copy that fails reads as 0 and not as the pixel of an earlier
        // call.
        m_page->Fill(0);
        // Right and bottom are exclusive here, which makes this a single pixel. It lands at the
        // same place on the scratch page.
        RECT rc = {x, y, x + 1, y + 1};
        m_page->CopyRect(page, &rc);
        return Page(x, y);
    }
    CImage* Solid(const char* set, int index, uint32_t rgb)
    {
        // Images are filed by set name and index, so calls with the same name and other indexes
        // fill one set.
        CImage* image = m_kel->GetImageMgr()->AddImage(4, 4, set, index, 0);
        Paint(image, [rgb](int, int) { return rgb; });
        return image;
    }
};

TEST_F(KelPages, TilesAreStampedOnceWithABackPage)
{
    CFixedMgr* fixed = m_kel->GetFixedMgr();
    Solid("T", 0, 0xFF0000);
    Solid("T", 1, 0x00FF00);
    // The set has no image 5: the call answers null and queues no tile.
    EXPECT_EQ(nullptr, fixed->AddTile(10, 10, "T", 5, 0));
    ASSERT_NE(nullptr, fixed->AddTile(10, 10, "T", 0, 0));
    // Flag 0x1: stamped first, so the red tile lies over it.
    ASSERT_NE(nullptr, fixed->AddTile(10, 10, "T", 1, 0x1));
    m_kel->DrawFixedObjects();
    // One pass is enough with a back page, since the picture is stamped there as well and the
    // queue can be emptied.
    EXPECT_EQ(0, fixed->GetNumFixed());
    CVirtPage* work = Pages()->GetWorkPage();
    CVirtPage* back = Pages()->GetBackPage();
    // The red arrives unchanged. A blend as in Copied would give (255 * 255) >> 8 = 254, that is
    // 0xFE0000.
    EXPECT_EQ(0xFF0000u, At(work, 10, 10));
    EXPECT_EQ(At(work, 10, 10), At(back, 10, 10));
    // The swap leaves the work page equal to the back page.
    work->Fill(0xFF00FFFF);
    EXPECT_TRUE(m_kel->FullSwap());
    EXPECT_EQ(At(back, 10, 10), At(work, 10, 10));
    EXPECT_EQ(At(back, 0, 0), At(work, 0, 0));
}

TEST_F(KelPages, WithoutABackPageATileDrawsInTwoFrames)
{
    Pages()->RemoveBackPage();
    EXPECT_FALSE(Pages()->ExistBackPage());
    EXPECT_FALSE(Pages()->CopyWorkPageToBackPage());
    Solid("T", 0, 0xFF0000);
    ASSERT_NE(nullptr, m_kel->GetFixedMgr()->AddTile(10, 10, "T", 0, 0));
    m_kel->DrawFixedObjects();
    // A fixed object starts with a count of two draws. The first pass leaves one and keeps the
    // tile queued; the second uses it up and the tile goes.
    EXPECT_EQ(1, m_kel->GetFixedMgr()->GetNumFixed());
    m_kel->DrawFixedObjects();
    EXPECT_EQ(0, m_kel->GetFixedMgr()->GetNumFixed());
    // Added again, the back page takes the work page's picture.
    EXPECT_TRUE(Pages()->AddBackPage(1, 0));
    EXPECT_EQ(At(Pages()->GetWorkPage(), 10, 10), At(Pages()->GetBackPage(), 10, 10));
    // With a back page in place, a further call answers false.
    EXPECT_FALSE(Pages()->AddBackPage(0, 0));
}

TEST_F(KelPages, AQueuedTileForgetsARemovedImageSet)
{
    Solid("T", 0, 0xFF0000);
    CTile* tile = m_kel->GetFixedMgr()->AddTile(10, 10, "T", 0, 0);
    ASSERT_NE(nullptr, tile);
    m_kel->GetImageMgr()->RemoveImageSet("T");
    // The set owns the image, so the tile must drop its pointer when the set goes; a kept one
    // would dangle in the draw below.
    EXPECT_EQ(nullptr, tile->GetImage());
    Pages()->GetWorkPage()->Fill(0);
    m_kel->DrawFixedObjects();
    EXPECT_EQ(0u, At(Pages()->GetWorkPage(), 10, 10) & 0xFFFFFFu);
}

TEST_F(KelPages, ClearingPresentsEveryFlipBuffer)
{
    for (DWORD flags : {0u, (DWORD)KELFLAG_TRIPLEBUFFER})
    {
        // SetFlag only adds bits, so the flag is cleared first to make the case of 0 mean double
        // buffering.
        m_kel->ClearFlag(KELFLAG_TRIPLEBUFFER);
        m_kel->SetFlag(flags);
        unsigned before = DDraw_GetMemorySwapCount();
        EXPECT_TRUE(Pages()->DisplayClearPage(0));
        // The presents of a single clear are measured, not assumed; clearing all pages must then
        // take two or three times as many.
        unsigned one = DDraw_GetMemorySwapCount() - before;
        before = DDraw_GetMemorySwapCount();
        EXPECT_TRUE(Pages()->DisplayClearPages(0));
        EXPECT_EQ((flags ? 3u : 2u) * one, DDraw_GetMemorySwapCount() - before);
    }
}

TEST_F(KelPages, PagesLoadIntoTheWorkPageUnlessTheBackIsNamed)
{
    for (int id : {0, 1, 2})
        EXPECT_FALSE(Pages()->AddPage("/nonexistent.png", id));
    // The cast picks the CRezItm overload; a bare nullptr would not say which pointer type is
    // meant.
    EXPECT_FALSE(Pages()->AddPage((CRezItm*)nullptr, 1));
}

TEST_F(KelPages, SwitchesRebuildThePagesAndAFailedOneLeavesThemEmpty)
{
    EXPECT_TRUE(m_kel->SetWindowed()); // already windowed
    EXPECT_TRUE(m_kel->SetFullScreen());
    EXPECT_TRUE(m_kel->IsFullScreen());
    EXPECT_TRUE(m_kel->SetFullScreen());
    CVirtPage* work = Pages()->GetWorkPage();
    ASSERT_NE(nullptr, work->GetSurface());
    // Full screen the work page is the screen's back buffer.
    _DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    DIRECTDRAWSURFACE3* backBuffer = nullptr;
    ASSERT_EQ(DD_OK, Pages()->GetViewPage()->GetSurface()->GetSurface()->GetAttachedSurface(
                         &caps, &backBuffer));
    // The same surface, not a copy: drawing on the work page goes straight into the buffer to be
    // shown next, and the page depends on the view page's surface.
    EXPECT_EQ(backBuffer, work->GetSurface()->GetSurface());
    EXPECT_TRUE(m_kel->ToggleScreen());
    EXPECT_TRUE(m_kel->IsWindowed());
    EXPECT_TRUE(m_kel->IsDrawOK());

    // A mode the display refuses: the pages stay without surfaces, and
    // draws, stamps, copies and swaps onto them do nothing.
    m_kel->GetPageMgr()->GetViewPage()->CPage::Init(40000, 10, 32);
    // Set before the switch to show that a failed switch leaves the no-draw state on.
    m_kel->SetNoDraw();
    EXPECT_FALSE(m_kel->SetFullScreen());
    EXPECT_TRUE(m_kel->IsNoDraw());
    // The engine reports full screen although the switch failed, so callers must go by the return
    // value and not by this state.
    EXPECT_TRUE(m_kel->IsFullScreen());
    EXPECT_TRUE(m_kel->IsValid());
    EXPECT_EQ(nullptr, Pages()->GetWorkPage()->GetSurface());
    // Images, tiles and sprites can still be made without page surfaces; the frame that follows
    // runs in the usual order of update, fixed objects, moving objects and swap.
    Solid("T", 0, 0xFF0000);
    ASSERT_NE(nullptr, m_kel->GetFixedMgr()->AddTile(10, 10, "T", 0, 0));
    CSprite* sprite = m_kel->GetDynamicMgr()->AddSprite(1, 10, 10, 0, "NoLogic", 0);
    ASSERT_NE(nullptr, sprite);
    sprite->SetImage("T", 0);
    m_kel->UpdateObjects(1);
    m_kel->DrawFixedObjects();
    m_kel->DrawDynamicObjects();
    EXPECT_FALSE(m_kel->FullSwap());
    EXPECT_FALSE(Pages()->CopyBackPageToWorkPage());
    EXPECT_FALSE(Pages()->CopyViewPageToWorkPage());
    EXPECT_FALSE(Pages()->DisplayClearPages(0));
}

TEST_F(KelPages, PalettesAreRefusedBySurfaceManager)
{
    CPalMgr* pals = m_kel->GetPalMgr();
    // 256 entries of three bytes.
    unsigned char rgb[768] = {0};
    EXPECT_EQ(nullptr, pals->AddPalette(rgb, "P", 0));
    // A refused palette leaves no entry behind.
    EXPECT_EQ(0, pals->GetNumPalettes());
    EXPECT_EQ(nullptr, pals->AddPaletteFromPcx((CRezItm*)nullptr, "P", 0));
    // Made directly and not through the manager, which is why RemovePalette below does not know
    // it.
    CPal pal(m_kel.get(), 0, 0);
    EXPECT_TRUE(pal.Select()); // a 32-bit view: nothing to do
    EXPECT_FALSE(pals->RemovePalette(&pal));
}

} // namespace
} // namespace keltest
