/*
 * Turns script lines into visual effects: score splashes and items, number displays, fireworks,
 * confetti, stars, particles and weather. Each verb checks its words, returns early when run is
 * false, and otherwise calls the effect with the parsed numbers. Most effects are handed over to
 * the game's own code, while the fireworks and the font number are objects kept here across verbs.
 * KelEffects_Start registers the effects with the engine, KelEffects_Frame steps the fireworks,
 * and KelEffects_Term ends what this code holds.
 */
#include "tools/tvtool/KelEffects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cpp/UtilsSprites.h"
#include "game/talk/Effects.h"
#include "game/presentation/Weather.h"
#include "game/presentation/ExplodeImage.h"
#include "game/presentation/Fireworks.h"
#include "game/presentation/FontNum.h"
#include "game/presentation/Particles.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/ScoreSplash.h"
#include "game/talk/SignMgr.h"
#include "game/presentation/Spotlights.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/MultiSprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "platform/window/PlatInputScript.h"
#include "tools/tvtool/TvHeadlessRun.h"
#include "tools/tvtool/KelVerbs.h"

namespace tvtool
{

namespace
{

typedef plat::InputScript::Args VerbArgs;

// The counter the scorenumber verb makes.
const DWORD kCounterId = 600;
// One depth for the score items, the exploded pieces and the particles made by these verbs.
const int kItemZ = 2000;

CFireworks s_Fireworks;
CFontNum s_FontNum;
// The fonts of the archive's game information, loaded for the first fontnum.
CVekInfo s_FontInfo;
// True only when the text system was started here, so KelEffects_Term does not end one that
// somebody else started.
bool s_bFonts = false;

} // namespace

void KelEffects_LoadFonts()
{
    // Does nothing if the fonts are already loaded or other code has the text system running, so
    // it can be called before each use.
    if (s_bFonts || g_VekText.IsInit())
        return;
    // The wrapper must be set up first, as both the font information and the text system are given
    // it to read through.
    g_VekRezWrapRezMgr.Init(&g_RezMgr);
    s_FontInfo.Load("info\\game.vkf", &g_VekRezWrapRezMgr);
    // If Init fails the flag stays false, and the next fontnum init tries again.
    s_bFonts = g_VekText.Init(&s_FontInfo, &g_VekRezWrapRezMgr, nullptr, true);
}

namespace
{

// Words first .. first + n - 1 as whole numbers.
bool Ints(const VerbArgs& a, size_t first, size_t n, long* v)
{
    // Only too few words fail here; callers test for spare ones themselves. v must have room for n
    // numbers.
    if (a.size() < first + n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        const std::string& s = a[first + i];
        char* end = nullptr;
        v[i] = std::strtol(s.c_str(), &end, 10);
        // An empty word parses as 0 with nothing left over, so it is tested apart. The limits also
        // catch words too big for long, which strtol clamps.
        if (s.empty() || *end || v[i] < -100000000L || v[i] > 100000000L)
            return false;
    }
    return true;
}

bool Has(const VerbArgs& a, size_t from, const char* word)
{
    for (size_t i = from; i < a.size(); ++i)
        if (a[i] == word)
            return true;
    return false;
}

// Reads four numbers in the order left, top, right, bottom; callers pass a pointer into a longer
// list to pick a later rectangle.
RECT Rect(const long* v)
{
    return RECT{(LONG)v[0], (LONG)v[1], (LONG)v[2], (LONG)v[3]};
}

// splash random|green L T R B COUNT MIN MAX, splash grid L T R B ROWS COLUMNS
bool VerbSplash(const VerbArgs& a, bool run, std::string* error, void*)
{
    const char* usage = "splash takes random|green L T R B COUNT MIN MAX or grid L T R B ROWS COLS";
    long v[7];
    bool grid = !a.empty() && a[0] == "grid";
    // The word count is tested before Ints runs, which keeps it within v: eight words less the
    // first make exactly seven numbers, and the grid form has six.
    if (a.empty() || (!grid && a[0] != "random" && a[0] != "green") ||
        a.size() != (grid ? 7u : 8u) || !Ints(a, 1, a.size() - 1, v))
        return Refuse(error, usage);
    if (!run)
        return true;
    // In "grid 0 0 640 480 4 6" the first four numbers make the rectangle, v[4] is the 4 rows and
    // v[5] the 6 columns.
    RECT r = Rect(v);
    if (grid)
        Score_AddRectangleSplash(r, (int)v[4], (int)v[5]);
    else if (a[0] == "green")
        Score_AddRandomRectangleSplash_Green(r, (int)v[4], (int)v[5], (int)v[6]);
    else
        Score_AddRandomRectangleSplash(r, (int)v[4], (int)v[5], (int)v[6]);
    return true;
}

// scoreitem up X Y SET INDEX ENDY MS | dest X Y SET INDEX DX DY MS |
// number X Y SET VALUE ENDY MS [money]; they start now.
bool VerbScoreItem(const VerbArgs& a, bool run, std::string* error, void*)
{
    const char* usage = "scoreitem takes up X Y SET INDEX ENDY MS, dest X Y SET INDEX DX DY MS or "
                        "number X Y SET VALUE ENDY MS [money]";
    long xy[2], v[3];
    // Seven words is the shortest form, so SET in a[3] is sure to exist below.
    if (a.size() < 7 || !Ints(a, 1, 2, xy))
        return Refuse(error, usage);
    bool up = a[0] == "up", dest = a[0] == "dest", number = a[0] == "number";
    // Only an eighth word "money" counts; any other leaves money false, and the exact word count
    // below then refuses the line.
    bool money = number && a.size() == 8 && a[7] == "money";
    // How many numbers follow SET. The duration is the last of them in every form, so v[n - 1]
    // finds it: v[3] for dest, v[2] for up and number.
    size_t n = dest ? 4 : 3;
    if ((!up && !dest && !number) || !Ints(a, 4, n, v) || a.size() != 4 + n + (money ? 1 : 0))
        return Refuse(error, usage);
    if (!run)
        return true;
    // A negative duration is raised to 0, as adding it to the unsigned time would misplace the
    // end. At time 1000, 500 ms ends at 1500.
    DWORD now = g_dwGameTime, end = now + (DWORD)std::max(0L, v[n - 1]);
    const char* set = a[3].c_str();
    int x = (int)xy[0], y = (int)xy[1];
    if (up)
        Score_AddAlphaUpItem(x, y, kItemZ, set, (int)v[0], (int)v[1], now, end);
    else if (dest)
        Score_AddAlphaDestItem(x, y, kItemZ, set, (int)v[0], (int)v[1], (int)v[2], now, end);
    else
        Score_AddAlphaUpNumber(x, y, kItemZ, set, (int)v[0], (int)v[1], now, end, money);
    return true;
}

// scorenumber X Y DIGITS VALUE SET: a counter whose digits show SET;
// scorenumber VALUE: the counter's new value.
bool VerbScoreNumber(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[4];
    // The word count picks the form: one number updates a counter, four numbers and a set make
    // one. It is tested first, so SET is never parsed as a number.
    if (!(a.size() == 1 && Ints(a, 0, 1, v)) && !(a.size() == 5 && Ints(a, 0, 4, v)))
        return Refuse(error, "scorenumber takes X Y DIGITS VALUE SET or VALUE");
    if (!run)
        return true;
    if (a.size() == 1)
    {
        // Walks the whole list rather than stopping at the first match, so if the verb made
        // several counters they all get the new value.
        CDynamicWalk walk(g_Kel.GetDynamicMgr());
        while (CDynamic* d = walk.Next())
            if (d->GetID() == kCounterId && d->GetLogic())
                d->GetLogic()->m_aData[15] = v[0];
        return true;
    }
    CMultiSprite* m = g_Kel.GetDynamicMgr()->AddMultiSprite(kCounterId, (int)v[0], (int)v[1],
                                                            SCORE_DIGIT_Z, "ScoreNumberLogic", 0);
    if (!m)
        return true;
    // Slot 16 takes the number of digits and slot 15 the value. Both must be in place before the
    // logic first runs, because that run makes the digits.
    m->GetLogic()->m_aData[16] = v[2];
    m->GetLogic()->m_aData[15] = v[3];
    // The digits are made by the counter's first run; they show the set.
    Utils_UpdateSpriteLogicFunction(m);
    // Each digit sprite holds its own number in slot 15 of its logic, used here as the index into
    // SET. Before the forced run above there would be no digits to walk.
    for (CSprite* c = m->GetFirstSprite(); c; c = m->GetNextSprite())
        c->SetImage(a[4].c_str(), (unsigned long)c->GetLogic()->m_aData[15]);
    return true;
}

// fontnum init L T R B SIZE [SET INDEX EX EY] [commas] | fontnum VALUE [force]
bool VerbFontNum(const VerbArgs& a, bool run, std::string* error, void*)
{
    const char* usage =
        "fontnum takes init L T R B SIZE [SET INDEX EX EY] [commas] or VALUE [force]";
    long v[5], e[3];
    if (!a.empty() && a[0] == "init")
    {
        bool commas = a.back() == "commas";
        // The trailing "commas" is taken off before counting, so it can follow either form: six
        // words are init with a rectangle and SIZE, and ten add the erase picture.
        size_t words = a.size() - (commas ? 1 : 0);
        bool erase = words == 10;
        // Word 6 is the SET name, so the second group of numbers starts at word 7.
        if ((words != 6 && !erase) || !Ints(a, 1, 5, v) || (erase && !Ints(a, 7, 3, e)))
            return Refuse(error, usage);
        if (!run)
            return true;
        // Loaded here rather than at the start, so a script without fontnum never opens the fonts.
        KelEffects_LoadFonts();
        VekFontInfo_struct font = {};
        std::snprintf(font.szFace, sizeof(font.szFace), "Primary");
        // SIZE is scaled by 64, so 12 becomes 768.
        font.nHeight = (int)v[4] * 64;
        font.dwColour = 0xFFFFFF;
        font.nOpacity = 255;
        font.nShadowX = font.nShadowY = 1;
        font.nShadowOpacity = 160;
        s_FontNum.Init(font, Rect(v), commas ? FONTNUM_COMMAS : 0);
        // The script gives INDEX EX EY, but SetEraseInfo takes the position first and the index
        // last, hence e[1], e[2] and then e[0].
        if (erase)
            s_FontNum.SetEraseInfo((int)e[1], (int)e[2], a[6].c_str(), (int)e[0]);
        return true;
    }
    bool force = a.size() == 2 && a[1] == "force";
    if (a.empty() || a.size() > 2 || (a.size() == 2 && !force) || !Ints(a, 0, 1, v))
        return Refuse(error, usage);
    if (run)
        s_FontNum.SetNumber((int)v[0], force);
    return true;
}

// fireworks SECONDS | fireworks stop | fireworks finish
bool VerbFireworks(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[1];
    bool stop = a.size() == 1 && a[0] == "stop", finish = a.size() == 1 && a[0] == "finish";
    // For stop and finish v stays unset; the branches below read it only when neither word was
    // given.
    if (a.size() != 1 || (!stop && !finish && !Ints(a, 0, 1, v)))
        return Refuse(error, "fireworks takes SECONDS (0: no end), stop or finish");
    if (!run)
        return true;
    if (stop)
        s_Fireworks.Stop();
    else if (finish)
        s_Fireworks.StopNoRemove();
    else if (s_Fireworks.Init((double)v[0]))
        s_Fireworks.Start();
    return true;
}

// explode KIND X Y [DELAY]: the firework ball picture of the kind (1-4)
// broken at (X, Y) as a burst breaks it.
bool VerbExplode(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[4] = {0, 0, 0, 0};
    // The kind is checked on the check pass too, since it indexes the fireworks' tables directly.
    // Three words leave DELAY at 0.
    if ((a.size() != 3 && a.size() != 4) || !Ints(a, 0, a.size(), v) || v[0] < 1 || v[0] > 4)
        return Refuse(error, "explode takes KIND (1-4) X Y [DELAY]");
    if (!run)
        return true;
    const char* ball = CFireworks::s_aryExpBalls[v[0]];
    // The unbroken picture is needed only for its size; if it is missing, 0 by 0 is passed.
    CImage* whole = g_Kel.GetImageMgr()->GetImage(ball, 0);
    // The pieces' image set is the ball's own name with a suffix, so a ball called BALL would need
    // BALL_BREAKUP01.
    std::string pieces = std::string(ball) + "_BREAKUP01";
    ExplodeImagePieces(pieces.c_str(), CFireworks::s_aryExpBallsX[v[0]],
                       CFireworks::s_aryExpBallsY[v[0]], FIREWORKS_PIECES, (int)v[1], (int)v[2],
                       kItemZ, whole ? whole->GetWidth() : 0, whole ? whole->GetHeight() : 0, 50,
                       100, 75, 150, 25, 100, 750, (int)v[3], 600, FIREWORKS_PIECE_ID, 0, 0);
    return true;
}

bool VerbSpotlights(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[1];
    if (a.size() != 1 || !Ints(a, 0, 1, v) || v[0] < 0 || v[0] > 100)
        return Refuse(error, "spotlights takes N (0-100)");
    if (run)
        AddSpotlights((int)v[0]);
    return true;
}

// confetti: the shower of a passed level (pieces logged).
bool VerbConfetti(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (!a.empty())
        return Refuse(error, "confetti takes nothing");
    if (run)
    {
        g_SignMgr.StartConfetti();
        // Counts by sprite id, so pieces still left from an earlier shower are included.
        TickLine("confetti %d pieces", Utils_GetNumSpritesWithID(SIGN_CONFETTI_ID));
    }
    return true;
}

// endconfetti 0|1: the shower ends, the pieces fading out or (1) gone at once.
bool VerbEndConfetti(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[1];
    if (a.size() != 1 || !Ints(a, 0, 1, v) || v[0] < 0 || v[0] > 1)
        return Refuse(error, "endconfetti takes 0 or 1");
    if (run)
        g_SignMgr.EndConfetti(v[0] == 1);
    return true;
}

// starburst N: N pairs of stars (stars logged).
bool VerbStarBurst(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[1];
    if (a.size() != 1 || !Ints(a, 0, 1, v) || v[0] < 0 || v[0] > 100)
        return Refuse(error, "starburst takes N (0-100)");
    if (run)
    {
        g_SignMgr.DoStarBurst((int)v[0]);
        // Stars still alive from earlier bursts share the id and are counted too, so the number
        // can exceed two for each pair asked for.
        TickLine("starburst %d stars", Utils_GetNumSpritesWithID(SIGN_STAR_ID));
    }
    return true;
}

// mode N: the play mode (0 career, 1 endless).
bool VerbMode(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[1];
    // 2, the bonus mode, is accepted as well.
    if (a.size() != 1 || !Ints(a, 0, 1, v) || v[0] < 0 || v[0] > 2)
        return Refuse(error, "mode takes N (0 career, 1 endless, 2 bonus)");
    if (run)
        g_Level.Chosen.nMode = (int)v[0];
    return true;
}

// particles COUNT SPEED L T R B OL OT OR OB SPREAD SET INDEX [step] [fade]
bool VerbParticles(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[11], index[1];
    // Words 0 to 10 are numbers, word 11 is SET and word 12 is INDEX, so INDEX is read separately.
    // SPREAD in v[10] may not be negative because it is cast to unsigned long.
    if (a.size() < 13 || a.size() > 15 || !Ints(a, 0, 11, v) || !Ints(a, 12, 1, index) ||
        v[0] < 0 || v[0] > 1000 || v[10] < 0)
        return Refuse(
            error,
            "particles takes COUNT SPEED L T R B OL OT OR OB SPREAD SET INDEX [step] [fade]");
    // A misspelt option is refused instead of being ignored; step and fade may come in either
    // order, as Has searches for them.
    for (size_t i = 13; i < a.size(); ++i)
        if (a[i] != "step" && a[i] != "fade")
            return Refuse(error, "particles: only step and fade may follow INDEX");
    if (!run)
        return true;
    // v[2] to v[5] are the inner rectangle and v[6] to v[9] the outer one.
    RECT in = Rect(v + 2), out = Rect(v + 6);
    Particles_AddRandomInToOut((int)v[0], (int)v[1], kItemZ, in, out, 0, (unsigned long)v[10],
                               a[11].c_str(), (int)index[0], Has(a, 13, "step"),
                               Has(a, 13, "fade"));
    return true;
}

} // namespace

// rain | snow | stoprain | stopsnow: the weather over the play area (the
// count of its sprites logged).
bool VerbWeather(const VerbArgs& a, bool run, std::string* error, void* pWhat)
{
    if (!a.empty())
        return Refuse(error, "rain, snow, stoprain and stopsnow take nothing");
    if (!run)
        return true;
    // One function serves four verbs; pWhat is the verb's own name, given when it was added.
    const std::string what = static_cast<const char*>(pWhat);
    if (what == "rain")
        Effects_AddRain();
    else if (what == "snow")
        Effects_AddSnow();
    else if (what == "stoprain")
        Effects_StopRain();
    else
        Effects_StopSnow();
    // Both counts are logged after the change whichever verb ran, so the effect of one weather on
    // the other shows as well.
    TickLine("%s: rain %d snow %d", what.c_str(), Utils_GetNumSpritesWithID(WEATHER_RAIN_ID),
             Utils_GetNumSpritesWithID(WEATHER_SNOW_ID));
    return true;
}

void KelEffects_AddVerbs(plat::InputScript& script)
{
    // The cast is needed because AddVerb takes a plain void pointer; VerbWeather only reads the
    // name. The names are string literals, so the pointers stay valid as long as the program runs.
    for (const char* p : {"rain", "snow", "stoprain", "stopsnow"})
        script.AddVerb(p, VerbWeather, const_cast<char*>(p));
    script.AddVerb("splash", VerbSplash, nullptr);
    script.AddVerb("scoreitem", VerbScoreItem, nullptr);
    script.AddVerb("scorenumber", VerbScoreNumber, nullptr);
    script.AddVerb("fontnum", VerbFontNum, nullptr);
    script.AddVerb("fireworks", VerbFireworks, nullptr);
    script.AddVerb("explode", VerbExplode, nullptr);
    script.AddVerb("spotlights", VerbSpotlights, nullptr);
    script.AddVerb("particles", VerbParticles, nullptr);
    script.AddVerb("confetti", VerbConfetti, nullptr);
    script.AddVerb("endconfetti", VerbEndConfetti, nullptr);
    script.AddVerb("starburst", VerbStarBurst, nullptr);
    script.AddVerb("mode", VerbMode, nullptr);
}

void KelEffects_Start()
{
    Effects_Register();
    ScoreSplash_AddLogics(&g_Kel);
}

void KelEffects_Frame()
{
    // Called every frame whether or not a fireworks verb has run.
    s_Fireworks.Update();
}

void KelEffects_Term()
{
    s_Fireworks.Term();
    // The font number ends before the text system whose fonts it uses.
    s_FontNum.Term();
    if (s_bFonts)
        g_VekText.Term();
    // Cleared so that a later run can load the fonts again.
    s_bFonts = false;
}

} // namespace tvtool
