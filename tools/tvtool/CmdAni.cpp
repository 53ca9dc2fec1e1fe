// tvtool ani dump FILE
// tvtool ani pack TEXT OUT.ani
// tvtool ani trace FILE --images FIRST..LAST --step MS --updates N [--seed S]
// dump prints an ANI item in its text form (AniText.h), pack turns that text
// back into the same bytes. trace plays the program on a sprite over a set
// of blank images FIRST..LAST (every name of its sound lists registered as a
// silent sound), drawing the sprite on a memory page after each update, and
// prints a line per update: update, image index, x,y, draw offset, user
// value, finished (1/0), the sound picked (- for none).
#include "tools/tvtool/TvArgs.h"

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/Ani.h"
#include "kel32/AniMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/Page.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "platform/window/PlatInput.h"
#include "tools/tvtool/AniText.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// 16 << 20 is 16,777,216 bytes; Trace refuses a larger file as unreadable.
const size_t kMaxAniBytes = 16u << 20;

int Dump(tvtool::Args& args)
{
    if (!args.Parse(1, 1))
        return tvtool::kExitUsage;
    std::vector<unsigned char> data;
    if (!tvtool::ReadInput(args[0], data))
        return args.Fail("cannot read %s", args[0]);
    std::string text, err;
    bool ok = tvtool::AniDump(data, &text, err);
    // Printed before the result is looked at, so the text AniDump leaves behind on a failure is
    // still shown ahead of the error.
    std::fputs(text.c_str(), stdout);
    return ok ? tvtool::kExitOk : args.Fail("%s: %s", args[0], err.c_str());
}

int Pack(tvtool::Args& args)
{
    if (!args.Parse(2, 2))
        return tvtool::kExitUsage;
    std::vector<unsigned char> text, data;
    if (!tvtool::ReadInput(args[0], text))
        return args.Fail("cannot read %s", args[0]);
    std::string err;
    // The whole text is packed before the output is opened for writing, so a bad line leaves an
    // existing OUT.ani untouched.
    if (!tvtool::AniPack(std::string(text.begin(), text.end()), &data, err))
        return args.Fail("%s: %s", args[0], err.c_str());
    if (!tvtool::WriteOutput(args[1], data.data(), data.size()))
        return args.Fail("cannot write %s", args[1]);
    return tvtool::kExitOk;
}

// The sprite's logic in Trace: it does nothing, so any movement printed comes from the animation
// program.
int NoLogic(CDynamic*)
{
    return 0;
}

// "FIRST..LAST" with 0 <= FIRST <= LAST < 1000.
bool ParseRange(const char* text, int* first, int* last)
{
    int n = 0;
    // %n stores the characters read and does not count towards sscanf's 2. "0..12" gives n = 5,
    // where the text ends; "0..12x" has an x there and is refused. A null text, from a missing
    // --images, is refused too.
    return text && std::sscanf(text, "%d..%d%n", first, last, &n) == 2 && text[n] == 0 &&
           *first >= 0 && *first <= *last && *last < 1000;
}

// The names of every sound list of a well-formed item.
std::vector<std::string> SoundNames(const std::vector<unsigned char>& data)
{
    std::vector<std::string> names;
    std::string text, err;
    // Reads the "# names:" comments of the dump instead of splitting the raw lists a second time.
    // An item that does not dump gives no names. Repeated names stay in the list.
    if (!tvtool::AniDump(data, &text, err))
        return names;
    size_t at = 0;
    while ((at = text.find("# names:", at)) != std::string::npos)
    {
        // Skips the eight characters of "# names:".
        at += 8;
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        // For " a b" the first pass finds s = 1, e = 2 and takes "a"; the second finds s = 3 and
        // no further space, takes "b" to the end of the line and stops the loop.
        for (size_t p = 0; p < line.size();)
        {
            size_t s = line.find_first_not_of(' ', p);
            if (s == std::string::npos)
                break;
            size_t e = line.find(' ', s);
            names.push_back(line.substr(s, e == std::string::npos ? e : e - s));
            p = e == std::string::npos ? line.size() : e;
        }
    }
    return names;
}

int Trace(tvtool::Args& args)
{
    const char* images = nullptr;
    int step = 0, updates = 0, seed = 0;
    args.Text("--images", &images)
        .Int("--step", &step, 0, 1000000)
        .Int("--updates", &updates, 0, 1000000)
        .Int("--seed", &seed, INT32_MIN, INT32_MAX);
    if (!args.Parse(1, 1))
        return tvtool::kExitUsage;
    int first = 0, last = 0;
    if (!ParseRange(images, &first, &last))
        return args.UsageError("--images FIRST..LAST is needed (0 to 999)");
    // Both accept 0, so only Given can tell a missing option from a zero.
    if (!args.Given("--step") || !args.Given("--updates"))
        return args.UsageError("--step and --updates are needed");
    std::vector<unsigned char> data;
    if (!tvtool::ReadInput(args[0], data) || data.size() > kMaxAniBytes)
        return args.Fail("cannot read %s", args[0]);
    // Seeded before the program starts, so that the same seed repeats the same sound picks.
    if (args.Given("--seed"))
        CAniCmd::SeedRandom((DWORD)seed);

    // Chosen before the engine's Init, which then makes its surfaces in memory.
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    auto kel = std::make_unique<CKel>();
    // Cleans up on every return from here on. The engine is destroyed while its drawing backend is
    // still set, and only then is the backend taken away. The page below is declared later, so it
    // goes before the engine it points to.
    struct End
    {
        std::unique_ptr<CKel>& kel;
        ~End()
        {
            kel.reset();
            DDraw_SetBackend(nullptr);
        }
    } end{kel};
    const int w = 64, h = 48;
    if (!kel->Init(const_cast<void*>(plat::GetWindowlessTarget()), w, h, 32, KELFLAG_WINDOWED))
        return args.Fail("engine start failed (%lu)", (unsigned long)kel->GetInitError());
    // Registered before AddSprite, which asks for the logic by this name.
    kel->GetLogicMgr()->AddLogic(&NoLogic, "NoLogic", 0);
    for (int i = first; i <= last; ++i)
        if (!kel->GetImageMgr()->AddImage(4, 4, "TRACE", i, 0))
            return args.Fail("cannot make image %d", i);
    // Mono 16-bit PCM at 22050 Hz: 2 bytes a sample, so 44100 bytes a second. The 441 * 2 bytes
    // below make 20 ms.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    CSoundMgr* sounds = kel->GetSoundMgr();
    for (const std::string& name : SoundNames(data))
        if (!sounds->GetSound(name.c_str()))
            sounds->AddSound(name.c_str(), &format, 441 * 2, 0);

    CAni* ani = new CAni;
    // The sounds are registered by now, as Init takes the sound manager along with the program.
    // Until AddAni hands the animation over it belongs to this function, hence the delete on
    // failure.
    if (!ani->Init(sounds, data.data(), (unsigned long)data.size(), 0))
    {
        delete ani;
        return args.Fail("%s is no animation program this engine plays", args[0]);
    }
    kel->GetAniMgr()->AddAni(ani, "TRACE");

    CDirectSurf* surface =
        kel->GetDirectDrawMgr()->AddOffscreenSurface(w, h, 0, 0, DIRECTSURF_NOCOLORKEY);
    CVirtPage page(kel.get(), PAGEID_WORK, 0);
    if (!surface || !page.Init(surface))
        return args.Fail("cannot make the page");
    CDynamicMgr* dm = kel->GetDynamicMgr();
    CSprite* sprite = dm->AddSprite(1, w / 2, h / 2, 0, "NoLogic", 0);
    if (!sprite)
        return args.Fail("cannot add the sprite");
    sprite->SetImage("TRACE", (unsigned long)first);
    sprite->SetAni(ani, 0);
    // Each line shows the state after its step, so the first is already one step in and the
    // starting state is not printed. Zero updates print nothing.
    for (int u = 1; u <= updates; ++u)
    {
        int user = sprite->UpdateAni((unsigned long)step);
        dm->Draw(&page);
        // No sound yet gives a null pointer, printed as "-".
        CSound* sound = sprite->GetAniProg().GetLastSound();
        const char* soundName = sound ? sounds->GetSoundName(sound) : nullptr;
        std::printf("%d\t%d\t%d,%d\t%d,%d\t%d\t%d\t%s\n", u, sprite->GetImageIndex(),
                    sprite->GetX(), sprite->GetY(), sprite->GetAdjX(), sprite->GetAdjY(), user,
                    sprite->IsAniFinished() ? 1 : 0, soundName ? soundName : "-");
    }
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("ani dump", "FILE",
           "print an animation program (ANI item) as text\n"
           "Every header word, the name, each command's ten words, its raw sound list and the\n"
           "names it splits into, and any bytes after the last command; FILE may be -.",
           Dump);
TV_COMMAND("ani pack", "TEXT OUT.ani",
           "turn the text form of an animation program back into its bytes\n"
           "Lines: header (eight words; COUNT and NAMELEN may be auto), name \"..\", cmd (ten\n"
           "words), sounds \"..\" after a command with flag 0x2, tail \"..\"; # starts a comment.",
           Pack);
TV_COMMAND("ani trace", "FILE --images FIRST..LAST --step MS --updates N [--seed S]",
           "play an animation program on a sprite and print every update\n"
           "The sprite stands at 32,24 of a 64x48 memory page over blank images FIRST..LAST\n"
           "(set TRACE); each sound name is a silent sound. A line an update: update, image\n"
           "index, x,y, draw offset, user value, finished (1/0), sound picked (- for none).\n"
           "--seed S seeds the sound pick (else the clock does).",
           Trace);
