// A saved game's record chain the way the game reads one, for the fuzz target
// and the test that shows its seeds reach every record: the play state's
// reader on the engine and the sample data, with the play screen's
// neighbours the app wires (so every record after the player is read as in
// the game); a chain it takes must write back to a chain it takes again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/app/GameMgrRun.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/play/PlayChain.h"
#include "game/talk/TalkMgr.h"
#include "game/presentation/Logics.h"
#include "game/town/MapDisplay.h"
#include "kel32/ImageMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatBytes.h"
#include "tests/game/play/PlayStateFuzzing.h"

// The engine as the game's start leaves it for a saved game: every sprite
// logic by name (the records make their sprites by logic) and the built
// sample data with its game pictures (the town's record draws the level's
// map from them). Every map's background, once decoded, and every talk file,
// once read, stay for the inputs after it. Call it once, from a
// function-local static.
inline bool PlayChainFuzz_Start()
{
    PlayFuzz_StartEngine();
    MapDisplay_KeepBackgrounds(256);
    TalkMgr_KeepReadFiles(256);
    GameMgr_RegisterMakers();
    AddLogics(&g_Kel);
    // Without the data every town record fails early: say so rather than
    // fuzz a fraction of the reader unseen.
    if (!g_RezMgr.Open(TV_BINARY_DIR "/game/data/TOVARRA5.rez", true, false))
    {
        std::fprintf(stderr, "playchain: no built sample data at %s (build tv_data)\n",
                     TV_BINARY_DIR "/game/data/TOVARRA5.rez");
        std::abort();
    }
    CImageMgr* pImages = g_Kel.GetImageMgr();
    pImages->SetSourceColorKeyForBitDepth(255, 0, 255);
    pImages->SetDeferDecoding(TRUE);
    if (CRezDir* pDir = g_RezMgr.GetDirFromPath("GAME_IMAGES"))
        pImages->AddImageSets(pDir, "GAME", "_");
    return true;
}

// How far one input got.
struct PlayChainFuzzResult
{
    PlayChainReport report;
    bool taken = false;     // the chain was read whole
    bool roundTrip = false; // and what it wrote back was read again
    bool overrun = false;   // the reader ended outside the input
};

inline PlayChainFuzzResult PlayChainFuzzRun(const uint8_t* data, size_t size)
{
    static bool s_bStarted = PlayChainFuzz_Start();
    (void)s_bStarted;
    PlayChainFuzzResult r;
    // The container's track and mode as the level record says, so the
    // seeds get past it.
    g_Level.Chosen.nTrack = size >= 20 ? (int)plat::GetLe32(data + 16) : 2;
    g_Level.Chosen.nMode = size >= 16 ? (int)plat::GetLe32(data + 12) : 0;
    std::vector<unsigned char> in(data, data + size);
    CPlayState play;
    const unsigned char* pEnd = play.Load(in.data(), in.data() + in.size(), &r.report);
    if (!pEnd)
        return r;
    r.taken = true;
    if (pEnd < in.data() || pEnd > in.data() + in.size())
    {
        r.overrun = true;
        return r;
    }
    static std::vector<unsigned char> s_out(SAVEFILE_SIZE);
    unsigned char* p = play.Save(s_out.data(), s_out.data() + s_out.size());
    r.roundTrip = p && play.Load(s_out.data(), p);
    return r;
}
