// kel: starts the game's sprite engine as the game does (its flags, the
// magenta source key, the Ogg Vorbis decoder; with --data the shared GAME
// image sets, sounds and animation programs and the sounds' no-replay times)
// and runs a built-in scene, headless on the memory device or in a window
// through OpenGL, or the game's scene: headless on the memory device and the
// capture sound device, every clock stepped by hand, driven by a script (see
// KelGame.h). Writes frames as PNG.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/Gl/DDrawGl.h"
#include "game/core/GameDecoders.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/core/HouseSounds.h"
#include "kel32/Ani.h"
#include "kel32/AniMgr.h"
#include "kel32/Dot.h"
#include "kel32/Archiver.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/PageMgr.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekRandom/VekRandom.h"
#include "platform/PlatDirs.h"
#include "platform/audio/PlatAudio.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"
#include "platform/window/PlatWindow.h"
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/KelGame.h"
#include "tools/tvtool/TvHeadlessRun.h"

namespace
{

// The game's start-up flags: priority sound, system-memory copies, images
// loaded at once, capped logic time steps; windowed adds the window flag.
const DWORD kGameFlags = KELFLAG_DSPRIORITY | KELFLAG_SYSMEMCOPY | KELFLAG_CAPTIMESTEP;
// The game's scene starts its clocks here, so a first play is never within
// a sound's no-replay time.
const DWORD kClockBase = 100000;

// The time, in milliseconds, that the engine is given. Start sets it, Frame and RunDirty add the
// step ahead of the engine's update, and reading an archive header replaces it. Because no real
// clock feeds it, the same arguments step through the same times.
DWORD s_dwNow = 0;

DWORD SceneClock()
{
    return s_dwNow;
}

// The calls an object archive makes: the scene's logics do nothing then.
bool IsArchiveCall(CDynamic* obj)
{
    // The range test relies on the archive states lying next to each other in the enum, from
    // PRESAVE to POSTLOAD. A state placed between them would also count as an archive call.
    DWORD state = obj->GetLogic()->GetState();
    return state >= LOGICSTATE_PRESAVE && state <= LOGICSTATE_POSTLOAD;
}

// Moves its sprite right by a pixel every 32 ms of the engine clock.
int DriftLogic(CDynamic* obj)
{
    // Without this return, saving or loading would add the frame's delta a second time and push
    // the sprite off the place being archived.
    if (IsArchiveCall(obj))
        return 0;
    CSprite* sprite = static_cast<CSprite*>(obj);
    CLogic* logic = obj->GetLogic();
    // On the first ordinary call the start x goes into m_aData[0] and the elapsed milliseconds in
    // m_aData[1] begin at zero. Leaving the START state keeps later calls from taking a new
    // origin.
    if (logic->GetState() == LOGICSTATE_START)
    {
        logic->m_aData[0] = sprite->GetX();
        logic->m_aData[1] = 0;
        logic->SetState(LOGICSTATE_SHOW);
    }
    // The time is summed first and divided afterwards, so the remainders count. With deltas of 16
    // ms the sums 16, 32, 48, 64 give offsets of 0, 1, 1, 2 pixels; dividing each delta by 32
    // would give 0 every time and the sprite would stand still.
    logic->m_aData[1] += (LONG)CKel::GetDeltaTime();
    // x is set outright from the origin, so an x change made elsewhere is lost at the next call. y
    // is left alone, which lets CountLogic move the same sprite down.
    sprite->SetX((int)(logic->m_aData[0] + logic->m_aData[1] / 32));
    return 0;
}

// Steps the sprite's animation program every frame.
int AniLogic(CDynamic* obj)
{
    if (IsArchiveCall(obj))
        return 0;
    static_cast<CSprite*>(obj)->UpdateAni();
    return 0;
}

// Counts frames; every second frame moves the object it is linked to down a
// pixel.
int CountLogic(CDynamic* obj)
{
    if (IsArchiveCall(obj))
        return 0;
    CLogic* logic = obj->GetLogic();
    logic->SetState(LOGICSTATE_SHOW);
    // The count is kept in the logic's own data and goes up even with nothing linked. Counting
    // from zero, calls 2, 4 and 6 move the linked object, so four frames bring it down by two
    // pixels.
    if (++logic->m_aData[0] % 2 == 0)
        if (CDynamic* linked = logic->GetLinkedObject())
            linked->AddY(1);
    return 0;
}

// Moves its dot three pixels right a frame.
int DotLogic(CDynamic* obj)
{
    if (IsArchiveCall(obj))
        return 0;
    // This is a fixed distance per call, not per millisecond, so --step does not change the dot's
    // speed, unlike that of the DriftLogic sprites.
    obj->AddX(3);
    return 0;
}

// A built-in scene: the name --scene is matched against, and the screen size the engine is started
// with for it.
struct Scene
{
    const char* name;
    const char* description;
    int width;
    int height;
};

// The order matters: RunKel takes entry 1 for the screen size when an archive is loaded, because
// the scene's name is not known until the engine is running. A scene of another size cannot be
// continued from an archive.
const Scene s_aScenes[] = {
    {"small",
     "160x120: a background, a tile stamped at frame 2, two drifting sprites (one at "
     "alpha 128), an overlay engine's sprite above them; the display switches at frames "
     "3 and 5 and the images are re-created",
     160, 120},
    {"drift",
     "160x120: a background with a stamped pixel, two drifting sprites (one at alpha 128), a "
     "sprite playing GAME_SPIN, a prog moving the second sprite; archives whole (--save)",
     160, 120},
    {"dirty",
     "160x120: drifting sprites and a moving dot shown by dirty-rectangle swaps after a "
     "first full frame, with their hit rectangles, cross-hairs, image kinds and z values drawn "
     "over them",
     160, 120},
};

// What tvtool kel keeps in an engine archive beside the objects.
const char kArchiveMagic[8] = {'T', 'V', 'K', 'E', 'L', 'A', 'R', '1'};
// The fields go to the archive one by one and not as a block, so the struct's padding has no
// effect on the file. frames is the running total that RunFrames and RunDirty add to; the three
// times are copied in at the moment of saving.
struct SceneState
{
    char scene[32];
    DWORD frames;
    DWORD now;
    DWORD timeCur;
    DWORD timeDelta;
};
SceneState s_state;

// The callback the engine calls while it saves or loads; a result of 0 makes the load or save
// fail. The header is the magic, the scene name, the frame count and three times, and the reading
// branch must keep exactly the order of the writing one. Other stages have nothing to add and
// report success.
int SceneArchive(CKel*, void* archiver, int stage, int, void*)
{
    CArchiver* a = static_cast<CArchiver*>(archiver);
    if (stage == ARCHIVE_WRITEHEADER)
    {
        // The clock and the engine's two time values are taken here, at the save itself, while the
        // scene name and the frame count have been kept up to date during the run.
        s_state.now = s_dwNow;
        s_state.timeCur = CKelObj::s_timeCur;
        s_state.timeDelta = CKelObj::s_timeDelta;
        return a->Write(kArchiveMagic, sizeof(kArchiveMagic)) &&
               a->WriteName(s_state.scene, sizeof(s_state.scene)) &&
               a->WriteDWord(s_state.frames) && a->WriteDWord(s_state.now) &&
               a->WriteDWord(s_state.timeCur) && a->WriteDWord(s_state.timeDelta);
    }
    if (stage == ARCHIVE_READHEADER)
    {
        char magic[sizeof(kArchiveMagic)];
        // The chain stops at the first failure, so a file with another magic is turned down before
        // its name or numbers are read. The clocks below are touched only after the whole header
        // has been read.
        if (!a->Read(magic, sizeof(magic)) || std::memcmp(magic, kArchiveMagic, sizeof(magic)) ||
            !a->ReadName(s_state.scene, sizeof(s_state.scene)) || !a->ReadDWord(&s_state.frames) ||
            !a->ReadDWord(&s_state.now) || !a->ReadDWord(&s_state.timeCur) ||
            !a->ReadDWord(&s_state.timeDelta))
            return 0;
        // Start has set the clock to its own base by now. The clock and the engine's current time
        // and delta go back together, so the next frame steps on from the saved moment instead of
        // seeing a jump between two unrelated times.
        s_dwNow = s_state.now;
        CKelObj::s_timeCur = s_state.timeCur;
        CKelObj::s_timeDelta = s_state.timeDelta;
        return 1;
    }
    return 1;
}

// Matches the whole name, case included. A null name or an unknown one gives nullptr.
const Scene* FindScene(const char* name)
{
    for (const Scene& s : s_aScenes)
        if (name && !std::strcmp(s.name, name))
            return &s;
    return nullptr;
}

// Owns one run of the global engine: the back end, the engine's start, the scene and the teardown.
// The calls have an order: HandDriven, if wanted, before Start, then LoadShared and
// RegisterLogics, then a scene, an archive or the game. As it works on g_Kel and file-level state,
// two of these cannot be alive at once.
class CKelRun
{
public:
    // RunKel returns early in many places and leaves all cleaning up to this destructor. It
    // therefore also runs when Start failed halfway or was not reached, and the calls without a
    // flag in front must cope with an engine that did not start.
    ~CKelRun()
    {
        // The game's scene and the overlay are built on g_Kel, so they go before the engine is
        // shut down. Left to the members' own destruction, they would outlive it.
        m_game.reset();
        m_overlay.reset();
        GameKel_Term();
        GameDecoders_DeleteOgg();
        // The back end is detached before the OpenGL context under it is closed.
        DDraw_SetBackend(nullptr);
        if (m_bGl)
            DDrawGl_Close();
        CKelObj::SetClock(nullptr);
        if (m_bCapture)
            plat::audio::Close();
        if (m_bHandDriven)
            tvtool::EndHandDriven();
    }

    // The game's scene: the clocks by hand from kClockBase, sound into a
    // capture of the given length.
    void HandDriven(unsigned captureSeconds)
    {
        // Start reads this flag to choose the clock's first value, which is why HandDriven has to
        // come first.
        m_bHandDriven = true;
        tvtool::StartHandDriven(kClockBase);
        // A capture that does not open is no error here: the run goes on, and the result is handed
        // to the game's scene in StartGame.
        m_bCapture = plat::audio::OpenCapture(nullptr, captureSeconds);
    }

    // Brings up the display back end, then the clock, then the engine, and returns an exit code.
    // The back end and the clock must be in place before GameKel_Init. After a failure the
    // destructor undoes what was done so far.
    int Start(const tvtool::Args& a, const char* backend, int width, int height, bool fullScreen,
              unsigned step)
    {
        HWND window = const_cast<void*>(plat::GetWindowlessTarget());
        if (!std::strcmp(backend, "gl"))
        {
            // The settings are given before the window is opened, since they carry its size and
            // keep it hidden. The engine then gets that window in place of the windowless target.
            DDrawGl_Register();
            DDrawGlSettings gs;
            gs.logicalWidth = width;
            gs.logicalHeight = height;
            gs.hidden = true;
            gs.title = "kel";
            DDrawGl_SetSettings(gs);
            if (!DDrawGl_Open(true))
            {
                std::fprintf(stderr, "tvtool kel: no OpenGL context: %s\n", DDrawGl_GetError());
                return tvtool::kExitNoDisplay;
            }
            // Set only once the context is open, so the destructor does not close one that failed
            // to open.
            m_bGl = true;
            DDraw_SetBackend(DDrawGl_GetBackend());
            window = const_cast<void*>(plat::GetGameWindow());
        }
        else if (!std::strcmp(backend, "memory"))
        {
            DDraw_SetMemoryScreenSize(width, height);
            DDraw_SetBackend(DDraw_GetMemoryBackend());
        }
        else
            return a.UsageError("unknown back end %s", backend);
        m_step = step;
        // The same base as in HandDriven, so the engine's clock and the hand-stepped ones begin at
        // the same value and, moved by the same step, stay together.
        s_dwNow = m_bHandDriven ? kClockBase : 0;
        CKelObj::SetClock(&SceneClock);
        DWORD flags = kGameFlags | (fullScreen ? 0 : KELFLAG_WINDOWED);
        if (!GameKel_Init(window, width, height, 32, flags))
            return a.Fail("the engine did not start (%lu)", (unsigned long)g_Kel.GetInitError());
        // The key colour and the Ogg decoder are set up here, ahead of LoadShared, so that they
        // are in place when the images and sounds are loaded.
        g_Kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
        GameKel_SetMasterVolume(100);
        GameDecoders_AddOgg();
        return tvtool::kExitOk;
    }

    // The shared GAME image sets, sounds and animation programs, and the
    // sounds' no-replay times, by start-up's code (from g_RezMgr).
    void LoadShared()
    {
        // Stays null in a run without an archive; Toggle tests it to know whether there are images
        // to make again.
        m_pRez = &g_RezMgr;
        tvtool::DecodeOnFirstUse(&g_Kel);
        GameMgr_LoadSharedImages();
        GameMgr_LoadSharedSoundsAndAnis();
        // Comes last because the times belong to sounds that the call above has loaded.
        Sounds_SetStartupNoReplayTimes();
    }

    // The strings are the names the scenes pass to AddSprite, AddProg and AddDot, so both places
    // must change together. RunKel calls this before it sets up a scene or loads an archive.
    void RegisterLogics()
    {
        CLogicMgr* logics = g_Kel.GetLogicMgr();
        logics->AddLogic(&DriftLogic, "DriftLogic", 0);
        logics->AddLogic(&AniLogic, "AniLogic", 0);
        logics->AddLogic(&CountLogic, "CountLogic", 0);
        logics->AddLogic(&DotLogic, "DotLogic", 0);
    }

    // Every listed object: brand, id, type, position, z.
    void PrintObjects()
    {
        // Walks the main engine's objects. The sprite that the small scene adds through the
        // overlay's manager is not among them.
        CDynamicWalk walk(g_Kel.GetDynamicMgr());
        while (CDynamic* obj = walk.Next())
            std::printf("object\t%lu\t%lu\t%d\t%d,%d\t%d\n", (unsigned long)obj->GetBrand(),
                        (unsigned long)obj->GetID(), obj->GetType(), obj->GetX(), obj->GetY(),
                        obj->GetZ());
    }

    void List()
    {
        for (CImageSet* set : g_Kel.GetImageMgr()->GetImageSets())
            std::printf("image set\t%s\t%d\n", set->GetName(), set->GetNumImages());
        // The sound names are gathered and sorted first, so the output does not depend on the
        // order in which the manager hands them out. Image sets and animation programs are printed
        // in their managers' order.
        std::vector<std::string> names;
        CSoundMgr* sounds = g_Kel.GetSoundMgr();
        for (CSound* s = sounds->GetFirstSound(); s; s = sounds->GetNextSound(s))
            names.push_back(sounds->GetSoundName(s));
        std::sort(names.begin(), names.end());
        for (const std::string& n : names)
            std::printf("sound\t%s\n", n.c_str());
        CAniMgr* anis = g_Kel.GetAniMgr();
        for (const std::string& n : anis->GetAniNames())
            std::printf("ani\t%s\t%d\n", n.c_str(), anis->GetAni(n.c_str())->GetNumCommands());
    }

    // The frame pass of a screen with an overlay; in the game's scene with
    // the game's share around it.
    void Frame()
    {
        // The clock moves before the update, so the first frame already sees one step of time.
        s_dwNow += m_step;
        if (m_game)
            m_game->BeforeEngine(m_step);
        // When the engine cannot draw, the update and the swap are skipped, but the clock has
        // moved and the game's part below still runs. Frame numbers and times thus stay in step.
        if (g_Kel.IsValid() && g_Kel.IsDrawOK())
        {
            g_Kel.UpdateObjects(1);
            g_Kel.DrawFixedObjects();
            g_Kel.DrawDynamicObjects();
            // The overlay draws after the main engine's objects and before the one swap, so its
            // sprites lie on top and both engines' pictures reach the screen together.
            if (m_overlay)
            {
                m_overlay->UpdateObjects(0);
                m_overlay->DrawDynamicObjects();
            }
            g_Kel.FullSwap();
        }
        if (m_game)
            m_game->AfterEngine();
    }

    // The background: a fill of both pages.
    void Background()
    {
        // The back page is filled and then copied, so both pages start out equal and hold nothing
        // of an earlier picture.
        CPageMgr* pages = g_Kel.GetPageMgr();
        pages->GetBackPage()->Fill(0x00402010);
        pages->CopyBackPageToWorkPage();
    }

    // The game's toggle: drawing suspended, the switch, the images made
    // again and the background drawn again.
    void Toggle()
    {
        // Drawing stays off until the pages and images are whole again. Both callers' frames
        // follow at once, so ClearNoDraw must come before the return or Frame would skip its
        // drawing.
        g_Kel.SetNoDraw();
        g_Kel.ToggleScreen();
        if (CRezDir* images = m_pRez ? m_pRez->GetDirFromPath("GAME/IMAGES") : nullptr)
            g_Kel.GetImageMgr()->ReCreateImageSets(images, "GAME", "_");
        Background();
        // The fill has just wiped the tile that RunSmall stamped at frame 2, so it is stamped
        // again at the same place.
        g_Kel.GetFixedMgr()->AddTile(80, 60, "GAME_BACK", 0, 0);
        g_Kel.ClearNoDraw();
    }

    // The drift scene's background: the fill and the pixel stamped into
    // both pages by the first frame.
    void DriftBackground()
    {
        // The fill has to come first, as it would cover a pixel stamped earlier.
        Background();
        g_Kel.GetFixedMgr()->AddPixel(80, 10, 0xFF);
    }

    // Builds the drift scene without running it. It returns false if one of the four objects could
    // not be made, before any of them is used.
    bool SetUpDrift()
    {
        DriftBackground();
        CDynamicMgr* dm = g_Kel.GetDynamicMgr();
        CSprite* a = dm->AddSprite(1, 20, 30, 10, "DriftLogic", 0);
        CSprite* b = dm->AddSprite(2, 40, 60, 20, "DriftLogic", 0);
        CSprite* c = dm->AddSprite(3, 100, 40, 5, "AniLogic", 0);
        CProg* p = dm->AddProg(4, 0, "CountLogic", 0);
        if (!a || !b || !c || !p)
            return false;
        a->SetImage("GAME_BALL", 0);
        b->SetImage("GAME_BALL", 1);
        // The alpha value goes with this draw flag. 128 out of 255 shows the sprite at about half
        // strength.
        b->SetDrawFlags(DRAWFLAG_ALPHA);
        b->SetAlphaValue(128);
        c->SetImage("GAME_BALL", 0);
        c->SetAni("GAME_SPIN", 0);
        // The two logics share sprite b without a clash: DriftLogic sets its x and CountLogic adds
        // to its y. Starting at y 60, it stands at 62 after four frames.
        p->GetLogic()->SetLinkedObject(b);
        return true;
    }

    // A full frame at the start; then only what objects covered reaches the
    // screen.
    bool RunDirty(int frames)
    {
        // Has a frame loop of its own instead of calling Frame, because it chooses between two
        // kinds of swap and draws the debug markers.
        DriftBackground();
        CDynamicMgr* dm = g_Kel.GetDynamicMgr();
        CSprite* a = dm->AddSprite(1, 20, 30, 10, "DriftLogic", 0);
        CSprite* b = dm->AddSprite(2, 60, 80, 20, "DriftLogic", 0);
        CDot* dot = dm->AddDot(3, 5, 100, 30, "DotLogic", 0xFF, 0);
        if (!a || !b || !dot)
            return false;
        a->SetImage("GAME_BALL", 0);
        b->SetImage("GAME_BALL", 1);
        a->SetHitRect(RECT{-6, -6, 5, 5});
        b->SetHitRect(RECT{-6, -6, 5, 5});
        dm->SetFlag(DEBUGFLAG_HITRECTS | DEBUGFLAG_CROSSHAIRS | DEBUGFLAG_IMAGEKINDS |
                    DEBUGFLAG_ZS);
        for (int i = 0; i < frames; ++i, ++s_state.frames)
        {
            // The first frame must be shown whole, since a dirty swap brings over only what
            // objects covered and the background would not appear.
            bool full = i == 0;
            s_dwNow += m_step;
            g_Kel.UpdateObjects(1);
            g_Kel.DrawFixedObjects();
            g_Kel.DrawDynamicObjects();
            // The markers are drawn after the objects, so they lie over them, and before the swap,
            // so they are part of the frame shown.
            dm->DrawDebugRects();
            dm->DrawDebugZs();
            if (full)
                g_Kel.FullSwap();
            else
                g_Kel.GetPageMgr()->DirtySwap();
        }
        return true;
    }

    // Keeps the scene's name for a later save, then picks the set-up by name. A name other than
    // drift and dirty ends in RunSmall, so a new entry in s_aScenes needs a branch here.
    bool Run(const Scene& scene, int frames)
    {
        std::snprintf(s_state.scene, sizeof(s_state.scene), "%s", scene.name);
        s_state.frames = 0;
        if (!std::strcmp(scene.name, "drift"))
        {
            if (!SetUpDrift())
                return false;
            RunFrames(frames);
            return true;
        }
        if (!std::strcmp(scene.name, "dirty"))
            return RunDirty(frames);
        return RunSmall(frames);
    }

    // Also continues a loaded archive. It adds to the total read from the header: 10 saved frames
    // and 5 more make 15.
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i, ++s_state.frames)
            Frame();
    }

    // The objects, the clock and the scene from an archive; the background
    // is drawn again for the scene.
    bool Load(const char* path)
    {
        // SceneArchive fills s_state.scene during this call, so the name may be tested only after
        // it has succeeded.
        if (!g_Kel.Load(&SceneArchive, path, 0))
            return false;
        if (!std::strcmp(s_state.scene, "drift"))
            DriftBackground();
        else
            Background();
        return true;
    }

    bool Save(const char* path) { return g_Kel.Save(&SceneArchive, path, "tvtool kel", 0) != 0; }

    // The one scene with a second engine. The overlay is kept in a member and not in a local,
    // because Frame draws it and the destructor must drop it before the main engine ends.
    bool RunSmall(int frames)
    {
        Background();
        CDynamicMgr* dm = g_Kel.GetDynamicMgr();
        CSprite* a = dm->AddSprite(1, 40, 50, 10, "DriftLogic", 0);
        CSprite* b = dm->AddSprite(2, 60, 70, 20, "DriftLogic", 0);
        if (!a || !b)
            return false;
        a->SetImage("GAME_BALL", 0);
        b->SetImage("GAME_BALL", 1);
        b->SetDrawFlags(DRAWFLAG_ALPHA);
        b->SetAlphaValue(128);
        m_overlay = std::make_unique<CKel>();
        // The second engine is set up from the running main one, so this must succeed before a
        // sprite is added to it.
        if (!m_overlay->InitAsSecondary(&g_Kel))
            return false;
        CSprite* c = m_overlay->GetDynamicMgr()->AddSprite(3, 50, 60, 0, "DriftLogic", 0);
        if (!c)
            return false;
        c->SetImage("GAME_BALL", 0);
        // i counts from 0 and each change comes before its frame: the tile appears in the third
        // picture, and the display switches ahead of the fourth and the sixth. A run of 2 frames
        // shows no tile, and it takes 6 to go through both switches.
        for (int i = 0; i < frames; ++i)
        {
            if (i == 2)
                g_Kel.GetFixedMgr()->AddTile(80, 60, "GAME_BACK", 0, 0);
            if (i == 3 || i == 5)
                Toggle();
            Frame();
        }
        return true;
    }

    // The game's scene with the script's verbs, ready to run.
    void AddGameVerbs(plat::InputScript& script, CRezMgr* rez)
    {
        // Must run before the script is parsed, as the parser has to know the verbs by then.
        // Creating the object also turns on the game's calls in Frame.
        m_game = std::make_unique<tvtool::CKelGame>();
        m_game->AddVerbs(script, rez);
    }

    // Needs AddGameVerbs first, since it uses the object made there, and a started engine, since
    // it fills the pages.
    void StartGame(bool soundLog, bool commandLog, bool personLog)
    {
        Background();
        m_game->Start(soundLog, commandLog, m_bCapture, personLog);
    }

    // Each frame's script lines, then the frame; shots after their frames.
    // False when a shot could not be written.
    bool RunGame(int frames, const plat::InputScript& script, const std::vector<int>& shots,
                 const char* outDir)
    {
        // Frames count from 1 here, as in the script and in --shot. The frame's number is set
        // before its lines are posted, so code that those lines run already sees it.
        for (int i = 1; i <= frames; ++i)
        {
            tvtool::g_nLineTick = (unsigned)i;
            script.PostTick((unsigned)i);
            Frame();
            // The test is for membership, so shots may come in any order and a frame named twice
            // is written once.
            if (std::find(shots.begin(), shots.end(), i) != shots.end())
            {
                char name[32];
                // Four digits are the least, not the limit: frame 7 gives frame0007.png, and
                // 100000, the largest --frames takes, gives frame100000.png, which still fits the
                // buffer.
                std::snprintf(name, sizeof(name), "/frame%04d.png", i);
                if (!Write((std::string(outDir) + name).c_str()))
                    return false;
            }
        }
        return true;
    }

    bool Write(const char* path) { return tvtool::WriteViewPage(&g_Kel, path); }

    CKel* Kel() { return &g_Kel; }

private:
    // Set in a run of the game's scene and null otherwise; Frame tests it for that.
    std::unique_ptr<tvtool::CKelGame> m_game;
    std::unique_ptr<CKel> m_overlay;
    // Points at g_RezMgr and is not owned.
    CRezMgr* m_pRez = nullptr;
    bool m_bGl = false;
    bool m_bCapture = false;
    bool m_bHandDriven = false;
    unsigned m_step = 16;
};

// Accepts a whole decimal number from 1 to frames and leaves *out alone on failure. With 10
// frames, "10" passes while "0", "11", "5x" and an empty text fail. A number too large for strtol
// comes back as LONG_MAX and fails the range test.
bool ToFrame(const char* text, int frames, int* out)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 1 || v > frames)
        return false;
    *out = (int)v;
    return true;
}

// Tells an --out that names a file from one that names a directory. Something must stand before
// the ending, so ".png" alone is no file name, and the case counts: "F.PNG" is taken as a
// directory.
bool EndsWithPng(const char* path)
{
    size_t n = std::strlen(path);
    return n > 4 && !std::strcmp(path + n - 4, ".png");
}

// Checks how the options go together before anything is started, then parses the script, opens the
// archive, starts the engine, runs one kind of scene and writes the results. The order of these
// steps carries most of the rules between them.
int RunKel(tvtool::Args& a)
{
    const char* sceneName = nullptr;
    const char* out = nullptr;
    const char* backend = "memory";
    const char* save = nullptr;
    const char* load = nullptr;
    const char* scriptPath = nullptr;
    const char* scriptText = nullptr;
    std::vector<const char*> shotArgs;
    int frames = 1, step = 16, seed = 1;
    bool fullScreen = false, list = false, objects = false, soundLog = false, commandLog = false,
         personLog = false;
    // Declared ahead of the CKelRun below and so destroyed after it, when the engine is already
    // down.
    tvtool::ArchiveOptions archive;
    archive.Declare(a);
    a.Text("--scene", &sceneName)
        .Int("--frames", &frames, 1, 100000)
        .Int("--step", &step, 1, 1000)
        .Int("--seed", &seed, 0, 0x7FFFFFFF)
        .Text("--out", &out)
        .Texts("--shot", &shotArgs)
        .Text("--script", &scriptPath)
        .Text("-e", &scriptText)
        .Flag("--sound-log", &soundLog)
        .Flag("--command-log", &commandLog)
        .Flag("--person-log", &personLog)
        .Text("--backend", &backend)
        .Flag("--full-screen", &fullScreen)
        .Flag("--list", &list)
        .Text("--save", &save)
        .Text("--load", &load)
        .Flag("--objects", &objects);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    const Scene* scene = sceneName ? FindScene(sceneName) : nullptr;
    if (sceneName && !scene)
        return a.UsageError("no scene %s", sceneName);
    if (load && scene)
        return a.UsageError("--load takes the scene from the archive");
    if (scene && !out && !save)
        return a.UsageError("--scene needs --out or --save");
    if (load && !out && !save)
        return a.UsageError("--load needs --out or --save");
    // Without a built-in scene, an archive or --list alone: the game's scene.
    const bool game = !scene && !load && !(list && !scriptPath && !scriptText);
    // Options that would have no effect are refused, not ignored. --list with --sound-log fails
    // too, because among these options only a script turns --list into a run of the game's scene.
    const bool scripted =
        scriptPath || scriptText || !shotArgs.empty() || soundLog || commandLog || personLog;
    if (!game && scripted)
        return a.UsageError("scripts, shots and logs belong to the game's scene");
    if (game && (save || std::strcmp(backend, "memory")))
        return a.UsageError("the game's scene runs on the memory device without --save");
    if (scriptPath && scriptText)
        return a.UsageError("give at most one of --script and -e");
    std::vector<int> shots;
    for (const char* p : shotArgs)
    {
        int n;
        if (!ToFrame(p, frames, &n))
            return a.UsageError("bad --shot %s (a frame 1..%d)", p, frames);
        shots.push_back(n);
    }
    // With shots, --out names the directory they go into, so a .png name is refused.
    if (!shots.empty() && (!out || EndsWithPng(out)))
        return a.UsageError("--shot needs --out DIR");

    // The script is declared after the run and is destroyed first, while the game object that
    // supplied its verbs still exists.
    CKelRun run;
    plat::InputScript script;
    if (game)
    {
        // The step must be known before parsing, because an 'at MS' line is placed by it: with 16
        // ms a frame, 'at 20' belongs to frame 2.
        script.SetTickMs((unsigned)step);
        run.AddGameVerbs(script, &g_RezMgr);
        std::string error;
        if (scriptPath && !script.LoadFile(scriptPath, &error))
            return a.Fail("%s", error.c_str());
        if (scriptText && !script.Parse(scriptText, &error))
            return a.Fail("%s", error.c_str());
    }
    if (archive.Given() && !archive.Open(a, g_RezMgr))
        return tvtool::kExitFail;
    if (game)
    {
        // Seeded before the engine starts and the shared data loads, so random numbers drawn on
        // the way are repeatable as well.
        Vek_SRand((unsigned)seed);
        // The capture's length in seconds. 1000 frames of 16 ms are 16 s, and 2 more make 18; the
        // extra makes up for the fraction the division drops and leaves over a second to spare. At
        // the limits of both options the product is 100,000,000, which fits a 32-bit long.
        run.HandDriven((unsigned)((long)frames * step / 1000 + 2));
    }
    // A loaded archive names its scene only after the engine has started, so a size is assumed
    // here and checked once the name is known. The game's scene and a plain --list use 1024x768
    // instead.
    const Scene* size = scene ? scene : &s_aScenes[1];
    int rc = run.Start(a, backend, load || scene ? size->width : 1024,
                       load || scene ? size->height : 768, fullScreen, (unsigned)step);
    if (rc != tvtool::kExitOk)
        return rc;
    if (archive.Given())
        run.LoadShared();
    if (!game)
        run.RegisterLogics();
    if (list)
        run.List();
    if (load)
    {
        if (!run.Load(load))
            return a.Fail("%s: not an archive of a scene that loads", load);
        // The name now comes from the archive's header. A scene that is not in the table, or whose
        // size is not the one the engine was started with, cannot go on.
        scene = FindScene(s_state.scene);
        if (!scene || scene->width != size->width || scene->height != size->height)
            return a.Fail("%s: scene %s cannot be continued", load, s_state.scene);
        run.RunFrames(frames);
    }
    else if (game)
    {
        run.StartGame(soundLog, commandLog, personLog);
        if (!shots.empty() && !plat::MakeDirs(std::string(out) + "/"))
            return a.Fail("cannot make %s", out);
        if (!run.RunGame(frames, script, shots, out))
            return a.Fail("cannot write a shot into %s", out);
        // The shots are written and out names their directory, so it is cleared to keep the code
        // below from writing a PNG to that path.
        if (!shots.empty())
            out = nullptr;
    }
    else if (!scene)
        return tvtool::kExitOk;
    else if (!run.Run(*scene, frames))
        return a.Fail("scene %s: the scene could not be set up", scene->name);
    // The objects are printed and saved as they stand after the last frame, ahead of the picture,
    // so a failed save ends the run without writing --out.
    if (objects)
        run.PrintObjects();
    if (save && !run.Save(save))
        return a.Fail("cannot save the engine's objects to %s", save);
    if (out && !run.Write(out))
        return a.Fail("cannot write %s", out);
    // The frame count is that of this run and does not include frames an archive had behind it.
    if (out)
        std::fprintf(tvtool::ReportStream(out), "wrote %s (%dx%d, %d frames)\n", out,
                     run.Kel()->GetViewWidth(), run.Kel()->GetViewHeight(), frames);
    return tvtool::kExitOk;
}

} // namespace

// Registers RunKel under the name kel, with the usage lines and the help text. Both are written by
// hand and repeat defaults and limits set in RunKel, such as the 16 ms step, seed 1 and the
// 1024x768 size, so a change there has to be made here too.
TV_COMMAND(
    "kel",
    "--scene NAME --frames K --out F.png [--save ARC] [--objects] [--backend memory|gl]\n"
    "[--full-screen] [--data DIR]\n"
    "--load ARC --frames K --out F.png [--save ARC] [--objects] [--data DIR]\n"
    "--list [--data DIR]\n"
    "[--frames K] [--step MS] [--seed S] [-e TEXT | --script FILE] [--sound-log]\n"
    "[--command-log] [--person-log] [--shot N]... [--out DIR|F.png] [--objects] [--data DIR]",
    "run a scene on the game's sprite engine and write its frames\n"
    "The engine starts as the game does; with --data (or --rez) the shared GAME image\n"
    "sets, sounds and animation programs load, which --list prints (ani NAME COMMANDS).\n"
    "Scene small: 160x120, a background, a tile stamped at frame 2, two drifting sprites,\n"
    "an overlay's sprite above them, the display switched at frames 3 and 5. Scene drift:\n"
    "160x120, drifting sprites, one playing GAME_SPIN, a prog moving another, a stamped\n"
    "pixel. Scene dirty: dirty-rectangle swaps of sprites and a dot with the debug markers\n"
    "after a full first frame. The clock steps 16 ms a frame.\n"
    "--save writes the engine's objects after the last frame into an engine archive;\n"
    "--load continues the archived scene for K frames. --objects prints every listed\n"
    "object (brand, id, type, x,y, z). Exit 3 when --backend gl finds no OpenGL context.\n"
    "Without --scene or --load: the game's scene, 1024x768 on the memory device and the\n"
    "capture sound device, every clock stepped --step ms (16) a frame, random numbers\n"
    "seeded (--seed, 1), the play sub-state 2, for K frames (1). Script lines start with\n"
    "the frame or 'at MS' (the frame whose span holds MS; at 0 is frame 1) and run before\n"
    "their frame:\n"
    "  cue NAME [ARG]        a sound cue by its function's name (Sounds_..., HouseSounds_...)\n"
    "  music TRACK MS        stopmusic MS   musicvol PERCENT MS   nextmusic MS\n"
    "  ambient PATH NAME MS  ambient-theme THEME [MS]   ambient-stop|toggle|end|resume MS\n"
    "  volume master|music N | volume off   sounds STATE (its SOUNDS folder)   show\n"
    "  sprite ID X Y Z LOGIC [set NAME IDX] [ani NAME] [slot N=V]... [state S] [delay MS]\n"
    "  number num|num64|time ID VALUE SET X Y Z PAD SPACING FLAGS   setnumber ID VALUE\n"
    "  substate N   click   rclick   (this frame's left or right click)\n"
    "  the effects (each verb without its words prints them): splash random|green|grid ...\n"
    "  scoreitem up|dest|number ...   scorenumber X Y DIGITS VALUE SET | scorenumber VALUE\n"
    "  fontnum init L T R B SIZE [SET INDEX EX EY] [commas] | fontnum VALUE [force]\n"
    "  fireworks SECONDS|stop|finish   explode KIND X Y [DELAY]   spotlights N\n"
    "  rain   snow   stoprain   stopsnow (the weather over the play area)\n"
    "  particles COUNT SPEED L T R B OL OT OR OB SPREAD SET INDEX [step] [fade]\n"
    "  confetti   endconfetti 0|1   starburst N   mode N (0 career, 1 endless)\n"
    "  fade random|all-out|all-in|side-out|side-in|into-middle|middle-out|checker MS\n"
    "  sign KIND DELAY (1 intro .. 7 shire intro)   command ID (to the signs first, then the bar)\n"
    "  city N   level N [MS played]   signlog (the board's y, alpha and state as they change)\n"
    "  talkload TRACK LEVEL HOOD PERSON (the talk library)   person mayor|foreman ID [pin]\n"
    "  talk mayor|foreman TOPIC DELAY [hold]   end WHO [MS]   stop WHO   mood WHO M\n"
    "  endlevel [fade]   stars N DELAY|stop   serversign add|remove now|later\n"
    "  bonussign SET   modemgr init MODE|endlevel|gameover|command N|restore\n"
    "  patnum SET X Y DIGITS FLAGS VALUE [SPACING]|erase|splash Z|eraseimage SET I X Y\n"
    "  sectimer SECONDS LIMIT COMMAND [paused]   appealflow X Y pos|neg DELAY\n"
    "  levellog (the end-level sprites' state, x,y, alpha, frame as they change, the\n"
    "  stars' count, the appeal number and the seconds timer)\n"
    "  talk mayor|foreman MS (a test line held that long)\n"
    "  bar [THEME] (set up as a level reset does, with the foreman)   menu T [defer]\n"
    "  hover ID|X Y   press ID   tutorial STEP [0|1]   script on|off (tutorial script)\n"
    "  plates (each button hovered: its plate's texts)   print bar|plate; the bar logs\n"
    "  'FRAME MS' menu T, cmd ID P (each command it answers) and talk TOPIC\n"
    "and the input lines of every runner (key, move, ldown, ...: a key press, the cursor,\n"
    "clicks). --sound-log prints 'FRAME MS' and start NAME vol V pan P loop L, drop,\n"
    "stop, volume, fade NAME vol V ms M stop S, end, unload, and audible or silent as\n"
    "the mix changes; --command-log prints 'FRAME MS command ID PARAM' for each command\n"
    "posted (after the sign manager saw it); --person-log prints 'FRAME MS WHO' and\n"
    "line TOPIC start S stop T, silent, appear, leave, portrait STATE and bubble STATE\n"
    "as the advisors change. --shot N writes DIR/frameNNNN.png after frame N; --out\n"
    "F.png alone the\n"
    "last frame. The clocks start so that a first play is never within a sound's\n"
    "no-replay time.",
    RunKel);
