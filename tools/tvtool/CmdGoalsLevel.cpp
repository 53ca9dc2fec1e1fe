// tvtool goals level: a level's goals set up as a level start does, their
// slots and the goal manager's record; with a script, the manager frame by
// frame on the town runner with the level's mayor.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/goals/GoalMgrView.h"
#include "game/goals/GoalTown.h"
#include "game/levels/LevelMgr.h"
#include "game/town/FrameGlobals.h"
#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "platform/window/PlatInput.h"
#include "tools/tvtool/BarHarness.h"
#include "tools/tvtool/TownRun.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/TvGoals.h"
#include "tools/tvtool/TvHeadlessRun.h"
#include "tools/tvtool/TvLevel.h"
#include "tools/tvtool/TvSurfaceRows.h"

namespace
{

// Walks the manager's slots in order and prints the empty ones too, so a slot's number stays the
// same whichever others are filled. The manager counts from 0, the output from 1.
void PrintSlots()
{
    for (int i = 0; i < GOALMGR_MAX_GOALS; i++)
    {
        CGoalBase* p = g_GoalMgr.GetGoalAtIndex(i);
        if (!p)
        {
            std::printf("slot %d empty\n", i + 1);
            continue;
        }
        std::printf("slot %d type %d %s trigger %d timer %lu\n", i + 1, p->GetType(),
                    p->IsHidden() ? "hidden" : "visible", p->GetTriggerType(), p->GetRevealTimer());
    }
}

// Reads a whole record into the manager; an exit status.
int LoadRecord(const tvtool::Args& a, const char* pPath)
{
    std::vector<unsigned char> in;
    if (!tvtool::ReadInput(pPath, in))
        return a.Fail("cannot read %s", pPath);
    // The goals held so far are ended first, so the record is read into an empty manager.
    g_GoalMgr.Term();
    const unsigned char* pEnd = g_GoalMgr.Load(in.data(), in.data() + in.size());
    if (!pEnd)
        return a.Fail("%s: record refused", pPath);
    // Load returns the end of what it read. The file must hold one record and nothing more.
    if (pEnd != in.data() + in.size())
        return a.Fail("%s: %zu bytes after the record", pPath,
                      (size_t)(in.data() + in.size() - pEnd));
    return tvtool::kExitOk;
}

// The buffer is sized by GetRecordSize and Save gets no length, so the goals must not change
// between the two calls. It has to run before g_GoalMgr.Term, or there would be no goals left to
// write.
int SaveRecord(const tvtool::Args& a, const char* pPath)
{
    std::vector<unsigned char> rec(g_GoalMgr.GetRecordSize());
    g_GoalMgr.Save(rec.data());
    if (!tvtool::WriteOutput(pPath, rec.data(), rec.size()))
        return a.Fail("cannot write %s", pPath);
    return tvtool::kExitOk;
}

// talk mayor|foreman MS
int VerbTalk(CTownRun& run, int argc, char** argv)
{
    int nMs = 0;
    bool bForeman = !std::strcmp(argv[1], "foreman");
    // Anything but the two names is refused, as is a time that is no number or is negative. The
    // status 2 tells the runner of a bad script line.
    if ((!bForeman && std::strcmp(argv[1], "mayor") != 0) || !TownRun_Int(argv[2], nMs) || nMs < 0)
    {
        std::fprintf(stderr, "tvtool town run: talk mayor|foreman MS\n");
        return 2;
    }
    if (bForeman)
    {
        // He takes no topic while he holds the line.
        if (!tvtool::Person_HoldTestLine(g_Worker, (unsigned)nMs))
            std::fprintf(run.m_pOut, "@%u talk foreman refused\n", g_dwGameTime);
        // A refused line is part of the run's output and not a mistake in the script, so the verb
        // still returns 0.
        return 0;
    }
    // The mayor has an ID only once he has been started, which RunLevelScript does through
    // Advisors_StartMayor. The verb can also be typed in a run without him, hence this check.
    if (!g_Person.GetID())
    {
        std::fprintf(stderr, "tvtool town run: no mayor here (tvtool goals level has one)\n");
        return 2;
    }
    if (!tvtool::Person_HoldTestLine(g_Person, (unsigned)nMs))
        std::fprintf(run.m_pOut, "@%u talk mayor refused\n", g_dwGameTime);
    return 0;
}
// Registered with the town runner, so the verb is at hand in its other commands too, where the
// foreman can be used but the mayor is missing.
TOWN_VERB(talk, 2, 2,
          "talk mayor|foreman MS     the advisor holds a test line that long (the mayor in goals "
          "level)",
          VerbTalk);

// What a run prints when it changes: each goal's met flag, reveals, the strip.
struct RunState
{
    bool abMet[GOALMGR_MAX_GOALS] = {};
    bool abHidden[GOALMGR_MAX_GOALS] = {};
    // Kept as text, so a change of wording alone is enough to print the strip again.
    std::string sStrip;

    // Stores the present state as the base for the next comparison. An empty slot is stored as
    // neither met nor hidden, so a goal that appears there later is not taken for a reveal.
    void Take()
    {
        for (int i = 0; i < GOALMGR_MAX_GOALS; i++)
        {
            CGoalBase* p = g_GoalMgr.GetGoalAtIndex(i);
            abMet[i] = p && p->IsMet();
            abHidden[i] = p && p->IsHidden();
        }
        sStrip = Strip();
    }
    // Compares the manager with what Take stored last, prints the differences and then stores the
    // new state. Take must have run once before, or goals already met at the start would be
    // printed as changes.
    void PrintChanges(FILE* pOut)
    {
        for (int i = 0; i < GOALMGR_MAX_GOALS; i++)
        {
            CGoalBase* p = g_GoalMgr.GetGoalAtIndex(i);
            if (!p)
                continue;
            if (p->IsMet() != abMet[i])
                std::fprintf(pOut, "@%u goal %d type %d %s\n", g_dwGameTime, i + 1, p->GetType(),
                             p->IsMet() ? "met" : "unmet");
            // Only the step from hidden to visible is printed. The topic is the one the mayor has
            // at this moment, so this must follow the update of the goals and of the mayor in the
            // same frame.
            if (abHidden[i] && !p->IsHidden())
                std::fprintf(pOut, "@%u reveal goal %d topic %s\n", g_dwGameTime, i + 1,
                             g_Person.GetTopicName());
        }
        // Take overwrites sStrip, so the old text is copied first and compared afterwards.
        std::string s = sStrip;
        Take();
        if (s != sStrip)
            std::fprintf(pOut, "@%u strip \"%s\"\n", g_dwGameTime, sStrip.c_str());
    }
    // Reads the strip from the goal manager alone, with no need of a RunState.
    static std::string Strip()
    {
        char sz[GOAL_BAR_TEXT_SIZE];
        g_GoalMgr.FillBarGoalText(sz, sizeof(sz));
        return sz;
    }
};

// goals level TOWN-RUN-OPTIONS [--file F.vkf] [--texts FILE]... [--save F] [--load F]
int RunLevelScript(tvtool::Args& a)
{
    const char *pFile = nullptr, *pSave = nullptr, *pLoad = nullptr;
    std::vector<const char*> texts;
    // The town and the state are locals that the manager and the frame hook use during the run, so
    // they must outlive TownRun_Command.
    CGoalTownGame town;
    RunState state;
    int rc = TownRun_Command(
        a,
        [&](tvtool::Args& args)
        {
            args.Text("--file", &pFile).Text("--save", &pSave).Text("--load", &pLoad);
            args.Texts("--texts", &texts);
        },
        [&](CTownRun& run)
        {
            // The texts come first, so they are loaded by the time the goals are made and the
            // strip is built.
            if (!GoalsTool_LoadTexts(a, texts))
                return (int)tvtool::kExitFail;
            // The goals get their town and the manager its mayor before a goal is loaded or set
            // up.
            SetGoalTown(&town);
            g_GoalMgr.SetMayor(&Play_GoalMayor());
            // A record takes the place of the whole level set-up; a --file given with it is not
            // read.
            if (pLoad)
            {
                int nRc = LoadRecord(a, pLoad);
                if (nRc != tvtool::kExitOk)
                    return nRc;
            }
            else
            {
                // With a file the level's entries come from it, otherwise from the level chosen.
                // The file is opened again in GoalsTool_SetUpGoals, which reads the trigger goals
                // from it.
                if (pFile)
                {
                    CVekInfo info;
                    if (!info.LoadFromFile(pFile))
                        return a.Fail("cannot read %s", pFile);
                    g_LevelMgr.LoadExternalLevelData_FromVekInfo(info);
                }
                else
                    g_Level.LoadChosen();
                GoalsTool_SetUpGoals(pFile);
            }
            std::string sWhy;
            // A return from here on still passes through the clean-up after TownRun_Command, so
            // goals already set up are ended.
            if (!g_RezMgr.IsOpen())
                return a.UsageError("the mayor speaks with the archive's bubbles and fonts: give "
                                    "--rez or --data");
            if (!tvtool::Advisors_StartMayor(&sWhy))
                return a.Fail("%s", sWhy.c_str());
            PrintSlots();
            // The slots and the strip are printed as the starting state, and Take makes that state
            // the base. The first frame then prints only what has changed since.
            state.Take();
            std::fprintf(run.m_pOut, "@%u strip \"%s\"\n", g_dwGameTime, state.sStrip.c_str());
            // The order within a frame matters: the goals are updated first, then the mayor, then
            // the calls made so far are flushed, so that a change is printed after its cue. Unlike
            // goals eval, this prints in the frame of the change and not at the end of the verb.
            run.m_FrameGoals = [&, pRun = &run]()
            {
                g_GoalMgr.Update();
                g_Person.Update();
                pRun->FlushCalls();
                state.PrintChanges(pRun->m_pOut);
            };
            return (int)tvtool::kExitOk;
        });
    // Saved after the script but before Term, which ends the goals the record is made from. A
    // failed run writes no record.
    if (rc == tvtool::kExitOk && pSave)
        rc = SaveRecord(a, pSave);
    g_GoalMgr.Term();
    tvtool::Advisors_EndMayor();
    g_GoalMgr.SetMayor(&Play_GoalMayor());
    // The town is a local of this function, so the global must let go of it before the return.
    SetGoalTown(nullptr);
    return rc;
}

// The strip as the game draws it into "GAME_GOALS_MINI" image 1: the engine
// on the memory device with the archive's GAME image sets and fonts; image 1
// written as PNG.
int WriteMini(const tvtool::Args& a, const char* pPath)
{
    // The screen size and the memory device are chosen before the engine starts, so that it draws
    // into memory and needs no window.
    DDraw_SetMemoryScreenSize(1024, 768);
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    if (!g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                    KELFLAG_WINDOWED | KELFLAG_NOSOUND))
        return a.Fail("the engine did not start");
    // Magenta is set as the transparent colour before the image sets are added.
    g_Kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
    tvtool::DecodeOnFirstUse(&g_Kel);
    // An archive without this directory is not an error here; the missing image is reported
    // further down.
    if (CRezDir* pImages = g_RezMgr.GetDirFromPath("GAME/IMAGES"))
        g_Kel.GetImageMgr()->AddImageSets(pImages, "GAME", "_");
    g_VekText.Init(&g_VekInfo, &g_VekRezWrapRezMgr, nullptr, true);
    // The view is a local, so the manager must be parted from it again before the return.
    CGoalMgrViewGame view;
    g_GoalMgr.SetView(&view);
    int rc = tvtool::kExitOk;
    // Looked up before the strip is drawn but tested after; the pixels are read from it only once
    // the drawing has succeeded.
    CImage* p = g_Kel.GetImageMgr()->GetImage("GAME_GOALS_MINI", 1);
    std::vector<uint8_t> px;
    tvtool::OutputPath out(pPath);
    // The update draws the strip, so it has to come before the rows are read. In the next branch
    // each step runs only if the one before it succeeded, and Finish comes last, after a complete
    // PNG. A row is the width times 4 bytes, as for 32-bit pixels.
    if (!g_GoalMgr.UpdateMiniGoalSpriteText() || !p)
        rc = a.Fail("the strip was not drawn (no GAME_GOALS_MINI images 0 and 1?)");
    else if (!tvtool::ReadSurfaceRows(*g_Kel.GetDirectDrawMgr(), *p->GetSurface(), p->GetWidth(),
                                      p->GetHeight(), px) ||
             !out.Get() ||
             !DDraw_WritePng(out.Get(), px.data(), p->GetWidth(), p->GetHeight(),
                             p->GetWidth() * 4) ||
             !out.Finish())
        rc = a.Fail("cannot write %s", pPath);
    // Taken down from the goals to the engine, the reverse of the set-up. The goals are gone after
    // this, so slots and record must be dealt with before WriteMini is called.
    g_GoalMgr.Term();
    g_GoalMgr.SetView(nullptr);
    g_VekText.Term();
    g_Kel.Term();
    return rc;
}

// goals level --track T --level N [--mode M] [--file F.vkf] [--save F | --load F]
// [--mini F.png]
int RunLevel(tvtool::Args& a)
{
    // Decided before anything is parsed, because the two ways declare different options:
    // RunLevelScript has --texts and the runner's own, but no --mini.
    if (a.Mentions("-e") || a.Mentions("--script"))
        return RunLevelScript(a);
    LevelOptions o;
    const char *pSave = nullptr, *pLoad = nullptr, *pMini = nullptr;
    DeclareLevel(a, o);
    a.Text("--file", &o.pFile).Text("--save", &pSave).Text("--load", &pLoad);
    a.Text("--mini", &pMini);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // The images and fonts come from the archive, and a run with --load sets up no level and so
    // opens none.
    if (pMini && (pLoad || !o.archive.Given()))
        return a.UsageError("--mini draws a level's strip with the archive's fonts and images: "
                            "give --rez or --data");
    if (pLoad)
    {
        int rc = LoadRecord(a, pLoad);
        if (rc != tvtool::kExitOk)
            return rc;
    }
    else
    {
        if (!SetUpLevel(a, o))
            return tvtool::kExitFail;
        GoalsTool_SetUpGoals(o.pFile);
    }
    PrintSlots();
    // The record is written before the strip is drawn, since WriteMini ends the goals. If the save
    // fails, the strip is skipped.
    int rc = pSave ? SaveRecord(a, pSave) : (int)tvtool::kExitOk;
    if (rc == tvtool::kExitOk && pMini)
        rc = WriteMini(a, pMini);
    g_GoalMgr.Term();
    return rc;
}

} // namespace

// The goals as a level start sets them up: the level's four entries in
// order, then in career play the trigger goals of the file given or of the
// archive's level file.
void GoalsTool_SetUpGoals(const char* pFile)
{
    // Without a file the manager does the whole set-up itself. The rest of this function follows
    // the same order by hand, with the file as the source of the trigger goals.
    if (!pFile)
    {
        g_GoalMgr.SetUpLevel();
        return;
    }
    g_GoalMgr.Init();
    for (int i = 0; i < LEVEL_NUM_GOALS; i++)
    {
        // n[0] is the type and n[1] to n[4] are the data words, the order AddGoalFromRawData
        // takes. The array is cleared for each entry, and an entry that cannot be fetched adds no
        // goal.
        int n[5] = {0, 0, 0, 0, 0};
        if (g_LevelMgr.GetPlayerGoalInfo(i, n[0], n[1], n[2], n[3], n[4]))
            g_GoalMgr.AddGoalFromRawData(n[0], n[1], n[2], n[3], n[4]);
    }
    CVekInfo info;
    // The mode is tested first, so outside career play the file is not opened here. The trigger
    // goals are read after the level's own entries, which keeps those in the first slots.
    if (g_Level.Chosen.nMode == LEVELMODE_CAREER && info.LoadFromFile(pFile))
        g_GoalMgr.ReadHiddenGoals_FromVekInfo(info);
    // Done last, when the visible and hidden goals are both in the manager, so the strip shows the
    // finished set.
    g_GoalMgr.UpdateMiniGoalSpriteText();
}

// The forms in the synopsis are the ways through RunLevel: a level, a record in its place, and a
// script on the town runner.
TV_COMMAND("goals level",
           "--track T --level N [--mode M] [--file F.vkf] [--rez PATH | --data DIR] [--save F]\n"
           "[--mini F.png]\n"
           "--load F [--save F]\n"
           "[--file F.vkf] [--texts FILE]... [--save F] [--load F] " TOWN_RUN_SYNOPSIS,
           "set a level's goals up as a level start does and print the slots\n"
           "The level's four goal entries in order (type 0 adds nothing), then in career play\n"
           "the trigger goals of its level file: the archive's (with --rez or --data) or F.vkf.\n"
           "Each slot: type, hidden or visible, trigger goal type, reveal timer (ms).\n"
           "--save: write the goal manager's record; --load: read one instead of a level\n"
           "(exit 1 when refused). --mini: the strip drawn as the game draws it into\n"
           "GAME_GOALS_MINI image 1 (memory device, the archive's fonts), written as PNG.\n"
           "With a script: the town runner (tvtool town run) plays it with the goal manager\n"
           "updated every frame and the level's mayor with the talk library, as a level start\n"
           "sets them up (an archive is needed for his bubbles and fonts; script line: talk\n"
           "mayor MS, he holds a test line that long). Printed: the slots and the strip,\n"
           "then each goal's met or unmet change after its cue, each reveal with its topic\n"
           "and the strip after each change; --save writes the record after the script.\n"
           "--texts: information files of texts, read in order.\n" TOWN_HELP,
           RunLevel);
