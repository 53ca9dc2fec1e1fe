// tvtool's dispatcher and argument convention: for each command a few argument
// lists and the exit status they give, run in-process.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/tvtool/TvArgs.h"

namespace
{

// One row: the words after the program's name, placeholders still in them, and the status the run
// must end with. The list does not own its words. Their backing arrays live as long as kCases
// because the rows are aggregate-initialised at namespace scope; a Case assigned from a temporary
// list would point at dead storage.
struct Case
{
    // $T stands for the temporary folder, $D/ for the pictures, $S for the image sets,
    // $A for the animation programs, $W for the world files, $N for the town
    // fixture's files. Plain pointers: the
    // table is constant data, with no code to build it.
    std::initializer_list<const char*> args;
    // The numbers are those of the tool's own help text, 0 success, 1 failure, 2 usage, 3 no
    // display, and the rows expect the first three. ls without a folder gives 2, because the words
    // are wrong; ls $T/missing gives 1, because the words are right and the work fails.
    int status;
};

// The picture fixtures of the image kit, the image sets' archive folder.
const std::string kData = std::string(TV_TEST_DATA) + "/../../platform/imagekit/data/";
// No slash at the end, because rows hand $S over whole as the value of --rez. The folders for $A
// and $W are built alike and the rows add the slash themselves, as in $A/trace.ani.
const std::string kSets = std::string(TV_TEST_DATA) + "/../../kel32/data/imgset";
// Animation programs of the fuzz seeds.
const std::string kAnis = std::string(TV_TEST_DATA) + "/../../fuzz/corpus/ani";
// The world fixture.
const std::string kWorlds = std::string(TV_TEST_DATA) + "/../../kel32/data/world";
// The town fixture's plots and layout files.
const std::string kTown = std::string(TV_TEST_DATA) + "/../../game/town/data/town_";

// What one in-process run leaves behind, with the two streams kept apart so that a test can
// require that help leaves standard error empty and that a usage error leaves standard output
// empty.
struct Streams
{
    int status;
    std::string out, err;
};

// Runs the tool inside the test process. The words are passed on as they stand, without the
// program's name and without expanding placeholders, which Dispatch::Run does first. googletest
// allows one capture per stream at a time, so each capture started here must also be ended here,
// or the next call aborts.
Streams Capture(const std::vector<std::string>& words)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Streams s;
    s.status = tvtool::Run(words);
    // Fetching the text also ends the capture and gives the stream back, so both streams are
    // fetched even when a test looks at just one of them.
    s.out = testing::internal::GetCapturedStdout();
    s.err = testing::internal::GetCapturedStderr();
    return s;
}

// Gives a test a temporary folder with a few small inputs and turns placeholders into real paths.
// googletest builds a new fixture object for each TEST_F, so the rows of one test share the folder
// but two tests do not. Rows rely on the sharing: save pack writes $T/s.sav and later rows check
// and chain that same file.
class Dispatch : public ::testing::Test
{
protected:
    // The table's rows count on these files, in name and in content. They also count on absent
    // ones: $T/missing, $T/none and $T/nowhere must not be created here, or rows that expect
    // status 1 would change.
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir / "one");
        m_dir.Write("one/A.TXT", "alpha");
        // One section with one key is enough for vkf get: BUILD NAME is found and gives 0, BUILD
        // MISSING gives 1. The town mail rows read this file too, as a mail file with status 0 and
        // as a saved deck with status 1.
        m_dir.Write("info.vkf", "[BUILD]\nNAME=main\n");
        // As input to scramble enc or save pack any bytes will do, hence 0 there. Read as a
        // picture, a save, a world or an animation the file gives 1; for ani dump the reason is
        // that its ten bytes are shorter than the 32-byte header.
        m_dir.Write("plain.bin", "some bytes");
        // A single letter fails in two readers. scramble dec gives 1 on it, and ani pack stops at
        // its first line, because the key a is not header and AniPack wants the header first.
        m_dir.Write("bad.txt", "a");
        // RIFF stands at offset 0 and WAVE at offset 8, where a WAV file has them, but junk
        // follows at offset 12 in place of a chunk, so snd decode must give 1. The snd play rows
        // that name this file expect 2, a refusal of their options.
        m_dir.Write("noise.wav", "RIFF....WAVEjunk");
    }

    // Placeholders are found anywhere in a word, so --rez=$T/one and the script text restore
    // $T/plain.bin both work. Each step replaces the first match only: a word that held $T twice
    // would keep the second. A word without placeholders comes back unchanged.
    std::string Expand(std::string arg) const
    {
        size_t at;
        // With the folder at /tmp/t, $T/one becomes /tmp/t/one. The later steps also search the
        // text put in here, so the path itself must hold no placeholder.
        if ((at = arg.find("$T")) != std::string::npos)
            arg.replace(at, 2, m_dir.Path());
        // The slash belongs to this placeholder, hence three characters, because kData already
        // ends in one: $D/rgb.png becomes the data folder's path and rgb.png with a single slash
        // between.
        if ((at = arg.find("$D/")) != std::string::npos)
            arg.replace(at, 3, kData);
        if ((at = arg.find("$S")) != std::string::npos)
            arg.replace(at, 2, kSets);
        if ((at = arg.find("$A")) != std::string::npos)
            arg.replace(at, 2, kAnis);
        if ((at = arg.find("$W")) != std::string::npos)
            arg.replace(at, 2, kWorlds);
        // kTown ends in the start of a file name, not in a folder, so rows write the rest straight
        // after the placeholder: $Nplots.vkf becomes a path ending in data/town_plots.vkf.
        if ((at = arg.find("$N")) != std::string::npos)
            arg.replace(at, 2, kTown);
        return arg;
    }

    // The way in for table rows: each word is expanded, then the list goes to Capture. The fixture
    // object is not changed, but files the tool writes into the temporary folder stay there for
    // later calls in the same test.
    Streams Run(const std::vector<std::string>& args) const
    {
        std::vector<std::string> words;
        for (const std::string& a : args)
            words.push_back(Expand(a));
        return Capture(words);
    }

    tvtest::TempDir m_dir;
};

// Per command: its help, its usage errors, a failure and a success where cheap.
const Case kCases[] = {
    // The dispatcher itself.
    {{}, 2},
    {{"help"}, 0},
    {{"--help"}, 0},
    {{"-h"}, 0},
    {{"help", "rez"}, 0},
    {{"help", "rez", "cat"}, 0},
    {{"help", "nosuch"}, 2},
    {{"help", "rez", "cat", "extra"}, 2},
    {{"nosuch"}, 2},
    {{"rez"}, 2},
    {{"rez", "frob"}, 2},
    {{"rez", "--help"}, 0},
    {{"rez", "cat", "--help"}, 0},
    {{"rez", "cat", "--bogus", "--help"}, 0},
    // ls
    {{"ls"}, 2},
    {{"ls", "$T/one"}, 0},
    {{"ls", "--", "$T/one"}, 0},
    {{"ls", "$T/one", "*.TXT", "extra"}, 2},
    {{"ls", "--all", "$T/one"}, 2},
    {{"ls", "$T/missing"}, 1},
    // prefs (nothing is stored by these)
    {{"prefs", "path"}, 0},
    {{"prefs", "path", "x"}, 2},
    {{"prefs", "get", "Nothing"}, 2},
    {{"prefs", "get", "Nothing", "Here"}, 1},
    {{"prefs", "set", "S", "K"}, 2},
    // tick
    {{"tick"}, 0},
    {{"tick", "stamp"}, 0},
    {{"tick", "later"}, 2},
    {{"tick", "stamp", "--ms"}, 2},
    // img
    {{"img", "convert", "$D/rgb.png", "$T/rgb.png"}, 0},
    {{"img", "convert", "$D/rgb.png", "$T/rgb.png", "--key"}, 0},
    {{"img", "--key", "convert", "$D/rgb.png", "$T/rgb.png"}, 2},
    {{"img", "convert", "--key", "$D/rgb.png"}, 2},
    {{"img", "convert", "$D/rgb.png", "$T/rgb.png", "--kee"}, 2},
    {{"img", "convert", "$T/missing.png", "$T/x.png"}, 1},
    {{"img", "convert", "$T/plain.bin", "$T/x.png"}, 1},
    {{"img", "convert", "$D/rgb.png", "$T/nowhere/x.png"}, 1},
    {{"img", "convert", "--check", "$D/rgb.png", "$D/grey.png"}, 0},
    {{"img", "convert", "--check", "$D/rgb.png", "$T/plain.bin"}, 1},
    {{"img", "sheet", "$T/s.png", "$D/rgb.png", "$D/rgb.png", "--columns", "1"}, 0},
    {{"img", "sheet", "$T/s.png"}, 2},
    {{"img", "sheet", "$T/s.png", "$D/rgb.png", "--scale", "0"}, 2},
    {{"img", "sheet", "$T/s.png", "$D/rgb.png", "--scale", "16"}, 1},
    {{"img", "sheet", "$T/s.png", "$T/missing.png"}, 1},
    {{"img", "convert", "--check"}, 2},
    {{"img", "convert", "--check", "--key", "$D/rgb.png"}, 2},
    // rez
    {{"rez", "pack", "$T/one", "$T/one.rez"}, 0},
    {{"rez", "pack", "$T/one"}, 2},
    {{"rez", "pack", "$T/missing", "$T/x.rez"}, 1},
    {{"rez", "ls", "--rez", "$T/one"}, 0},
    {{"rez", "ls", "$T/one"}, 2},
    {{"rez", "ls", "--rez"}, 2},
    {{"rez", "ls", "--rez", "$T/missing.rez"}, 1},
    {{"rez", "ls", "--rez", "$T/one", "--overlay", "$T/missing.rez"}, 1},
    {{"rez", "cat", "--rez", "$T/one", "a.txt"}, 0},
    {{"rez", "cat", "--rez=$T/one", "A.TXT"}, 0},
    {{"rez", "cat", "--rez", "$T/one"}, 2},
    {{"rez", "cat", "--rez", "$T/one", "b.txt"}, 1},
    {{"rez", "cat", "--data", "$T/missing", "a.txt"}, 1},
    {{"rez", "find", "--rez", "$T", "one/*.txt"}, 0},
    {{"rez", "find", "--rez", "$T", "one/*.png"}, 1},
    {{"rez", "find", "--keep=1", "--rez", "$T", "one/*.txt"}, 2},
    // scramble
    {{"scramble", "enc", "$T/plain.bin", "$T/plain.txt"}, 0},
    {{"scramble", "enc", "$T/plain.bin", "$T/plain.txt", "more"}, 2},
    {{"scramble", "enc", "$T/missing.bin", "$T/x.txt"}, 1},
    {{"scramble", "dec", "$T/bad.txt", "$T/x.bin"}, 1},
    {{"scramble", "dec", "--text", "$T/bad.txt"}, 2},
    {{"scramble"}, 2},
    // save
    {{"save", "pack", "$T/plain.bin", "$T/s.sav"}, 0},
    {{"save", "pack", "$T/plain.bin", "$T/m.sav", "--mode", "1"}, 0},
    {{"save", "pack", "$T/plain.bin", "$T/x.sav", "--mode", "2"}, 2},
    {{"save", "pack", "$T/plain.bin"}, 2},
    {{"save", "pack", "$T/missing.bin", "$T/x.sav"}, 1},
    {{"save", "pack", "$T/plain.bin", "$T/nowhere/x.sav"}, 1},
    {{"save", "check", "$T/s.sav"}, 0},
    {{"save", "check", "$T/plain.bin"}, 1},
    {{"save", "check", "$T/missing.sav"}, 1},
    {{"save", "check"}, 2},
    {{"save", "unpack", "$T/m.sav", "$T/x.bin"}, 0},
    {{"save", "unpack", "$T/plain.bin", "$T/x.bin"}, 1},
    {{"save", "unpack", "$T/s.sav"}, 2},
    {{"save", "chain", "$T/s.sav"}, 1},
    {{"save", "chain", "$T/plain.bin"}, 1},
    {{"save", "chain", "$T/s.sav", "--track", "10"}, 2},
    {{"save", "chain"}, 2},
    // snd
    {{"snd", "decode", "$T/noise.wav"}, 2},
    {{"snd", "decode", "$T/missing.wav", "$T/x.wav"}, 1},
    {{"snd", "decode", "$T/noise.wav", "$T/x.wav"}, 1},
    {{"snd", "decode", "$T/noise.wav", "$T/x.wav", "--16bit"}, 2},
    {{"snd", "play", "--volume", "abc", "$T/noise.wav"}, 2},
    {{"snd", "play", "--volum", "50", "$T/noise.wav"}, 2},
    {{"snd", "play", "--volume", "150", "$T/noise.wav"}, 2},
    {{"snd", "play", "--pan", "-100", "$T/missing.wav"}, 1},
    {{"snd", "play", "--loop=yes", "$T/noise.wav"}, 2},
    {{"snd", "play"}, 2},
    // text
    {{"text", "render", "--size", "16", "--out", "$T/x.png", "x"}, 2},
    {{"text", "render", "--font", "$T/none.ttf", "--size", "big", "--out", "$T/x.png", "x"}, 2},
    {{"text", "render", "--font", "$T/none.ttf", "--size", "16", "--color", "blue", "--out",
      "$T/x.png", "x"},
     2},
    {{"text", "render", "--font", "$T/none.ttf", "--size", "16", "--shadow", "2", "--out",
      "$T/x.png", "x"},
     2},
    {{"text", "render", "--font", "$T/none.ttf", "--size", "16", "--out", "$T/x.png", "x"}, 1},
    // vkf
    {{"vkf", "dump", "$T/info.vkf"}, 0},
    {{"vkf", "dump", "--rez", "$T", "info.vkf"}, 0},
    {{"vkf", "dump"}, 2},
    {{"vkf", "dump", "$T/missing.vkf"}, 1},
    {{"vkf", "get", "$T/info.vkf", "BUILD", "NAME"}, 0},
    {{"vkf", "get", "$T/info.vkf", "BUILD", "KEY", "NAME"}, 2},
    {{"vkf", "get", "$T/info.vkf", "BUILD", "MISSING"}, 1},
    {{"vkf", "get", "--section", "$T/info.vkf", "BUILD", "NAME"}, 2},
    // vkm
    {{"vkm", "run", "--rez", "$T", "-e", "VKM 1.0\nstartsize 2 2\nfill 1 2 3", "--out", "$T/x.png"},
     0},
    {{"vkm", "run", "--rez", "$T", "-e", "not a script", "--out", "$T/x.png"}, 1},
    {{"vkm", "run", "--rez", "$T", "--script", "$T/missing.vkm", "--out", "$T/x.png"}, 1},
    {{"vkm", "run", "--rez", "$T/missing", "-e", "VKM 1.0", "--out", "$T/x.png"}, 1},
    {{"vkm", "run", "--rez", "$T", "-e", "VKM 1.0"}, 2},
    {{"vkm", "run", "--rez", "$T", "-e", "VKM 1.0", "--script", "a.vkm", "--out", "$T/x.png"}, 2},
    {{"vkm", "run", "--rez", "$T", "--surface", "-e", "VKM 1.0", "--out", "$T/x.png"}, 2},
    {{"vkm", "run", "--rez", "$T", "-e", "VKM 1.0", "--out", "$T/x.png", "extra"}, 2},
    // ani
    {{"ani", "dump", "$A/trace.ani"}, 0},
    {{"ani", "dump"}, 2},
    {{"ani", "dump", "$T/missing.ani"}, 1},
    {{"ani", "dump", "$T/plain.bin"}, 1},
    {{"ani", "pack", "$T/bad.txt", "$T/x.ani"}, 1},
    {{"ani", "pack", "$T/bad.txt"}, 2},
    {{"ani", "trace", "$A/trace.ani", "--images", "0..3", "--step", "20", "--updates", "2"}, 0},
    {{"ani", "trace", "$A/trace.ani", "--step", "20", "--updates", "2"}, 2},
    {{"ani", "trace", "$A/trace.ani", "--images", "3..1", "--step", "20", "--updates", "2"}, 2},
    {{"ani", "trace", "$A/trace.ani", "--images", "0..3", "--updates", "2"}, 2},
    {{"ani", "trace", "$T/plain.bin", "--images", "0..3", "--step", "1", "--updates", "1"}, 1},
    // curve (negative numbers are arguments, not options)
    {{"curve", "rotate", "-5", "-5", "1000", "--step=250"}, 0},
    {{"curve", "eight", "100", "1000", "--step", "500"}, 0},
    {{"curve", "bounce", "100", "100", "700", "--step", "1000"}, 0},
    {{"curve", "projectile", "0", "0", "100", "0", "500", "50", "--step", "100"}, 0},
    {{"curve", "path", "0.5", "0", "0", "10", "0"}, 0},
    {{"curve", "path", "0.5", "0", "0", "10"}, 2},
    {{"curve", "projectile", "0", "0", "100", "0", "500"}, 2},
    {{"curve", "bounce", "x", "100", "700"}, 2},
    {{"curve", "eight", "100", "1000", "--step", "0"}, 2},
    {{"curve", "rotate", "1", "2", "1e999"}, 2},
    {{"curve", "spiral"}, 2},
    // data (building and checking the real set is tested with the data)
    {{"data", "build", "$T/none"}, 2},
    {{"data", "build", "$T/none", "$T/out"}, 1},
    {{"data", "build", "$T/none", "$T/out", "--fonts"}, 2},
    {{"data", "check", "--rez", "$T/missing.rez"}, 1},
    {{"data", "check", "$T"}, 2},
    {{"data", "sheet", "--rez", "$T/missing.rez"}, 2},
    {{"data", "sheet", "--rez", "$T/missing.rez", "$T/sheet.png"}, 1},
    // imgset
    {{"imgset", "ls", "--rez", "$S", "IMAGES", "T"}, 0},
    {{"imgset", "ls", "IMAGES", "T"}, 2},
    {{"imgset", "ls", "--rez", "$S", "IMAGES"}, 2},
    {{"imgset", "ls", "--rez", "$S", "NOWHERE", "T"}, 1},
    {{"imgset", "ls", "--rez", "$S", "IMAGES", "T", "--page", "8x4"}, 2},
    {{"imgset", "draw", "--rez", "$S", "IMAGES", "T", "--out", "$T/p.png", "T,1,0,0"}, 0},
    {{"imgset", "draw", "--rez", "$S", "IMAGES", "T", "T,1,0,0"}, 2},
    {{"imgset", "draw", "--rez", "$S", "IMAGES", "T", "--out", "$T/p.png", "T,x,0,0"}, 2},
    {{"imgset", "draw", "--rez", "$S", "IMAGES", "T", "--out", "$T/p.png", "--page", "8"}, 2},
    // world
    {{"world", "dump", "$W/meadow.wld"}, 0},
    {{"world", "dump"}, 2},
    {{"world", "dump", "$T/missing.wld"}, 1},
    {{"world", "dump", "$T/plain.bin"}, 1},
    {{"world", "draw", "$W/meadow.wld", "--out", "$T/w.png"}, 0},
    {{"world", "draw", "$W/meadow.wld", "--pos", "1", "--out", "$T/w.png"}, 2},
    {{"world", "draw", "$W/meadow.wld", "--size", "0x5", "--out", "$T/w.png"}, 2},
    {{"world", "draw", "$W/meadow.wld"}, 2},
    {{"world", "draw", "$T/plain.bin", "--out", "$T/w.png"}, 1},
    // kel
    {{"kel", "--list"}, 0},
    {{"kel", "--scene", "small", "--frames", "1", "--out", "$T/k.png"}, 0},
    {{"kel", "--scene", "small", "--frames", "1"}, 2},
    {{"kel", "--scene", "nothing", "--out", "$T/k.png"}, 2},
    {{"kel", "--scene", "small", "--frames", "0", "--out", "$T/k.png"}, 2},
    {{"kel", "--scene", "small", "--out", "$T/k.png", "--backend", "paper"}, 2},
    {{"kel", "--list", "--rez", "$T/missing.rez"}, 1},
    {{"kel", "--scene", "drift", "--frames", "2", "--save", "$T/k.arc"}, 0},
    {{"kel", "--load", "$T/k.arc", "--frames", "1", "--out", "$T/k.png", "--objects"}, 0},
    {{"kel", "--load", "$T/k.arc", "--scene", "drift", "--out", "$T/k.png"}, 2},
    {{"kel", "--load", "$T/k.arc"}, 2},
    {{"kel", "--load", "$T/plain.bin", "--out", "$T/k.png"}, 1},
    {{"kel", "--scene", "dirty", "--frames", "2", "--out", "$T/d.png"}, 0},
    {{"kel", "--frames", "3", "-e", "at 0 cue Sounds_Cheat", "--sound-log", "--command-log"}, 0},
    {{"kel", "-e", "at 0 cue Sounds_NoSuchCue"}, 1},
    {{"kel", "--frames", "2", "-e",
      "at 0 sprite 7 1 2 3 AlphaCycle slot 66=5 state 0 delay 10\nat 0 number num 5 -3 NOSET 0 "
      "0 0 0 0 0\nat 16 setnumber 5 9\nat 16 click\nat 16 rclick\nat 16 substate 5\n"
      "at 16 key Space\nat 16 ldown 5 5"},
     0},
    {{"kel", "-e", "at 0 sprite 7 1 2 3 AlphaCycle slot 80=1"}, 1},
    {{"kel", "-e", "at 0 number digits 5 1 SET 0 0 0 0 0 0"}, 1},
    {{"kel", "-e", "at 0 music 1"}, 1},
    {{"kel", "--frames", "2", "--shot", "1"}, 2},
    {{"kel", "--frames", "2", "--shot", "3", "--out", "$T/shots"}, 2},
    {{"kel", "--frames", "2", "--shot", "2", "--out", "$T/shots"}, 0},
    {{"kel", "--script", "$T/none", "-e", "at 0 show"}, 2},
    {{"kel", "--script", "$T/none"}, 1},
    {{"kel", "--scene", "small", "--out", "$T/k.png", "-e", "at 0 show"}, 2},
    {{"kel", "-e", "at 0 show", "--backend", "gl"}, 2},
    // events
    {{"events", "-e", "", "--ticks", "2"}, 0},
    {{"gui", "-e", "1 button 1 50 50 NOSET 7\n3 move 50 50"}, 0},
    {{"gui", "-e", "1 button x"}, 1},
    {{"gui", "-e", "1 slider 1 SET 0 0"}, 1},
    {{"gui", "-e", "", "--rez", "$T/missing.rez"}, 1},
    {{"gui", "--ticks", "2"}, 2},
    {{"gui", "-e", "", "--ticks", "x"}, 2},
    {{"events", "-e", "0 jump 3 4"}, 1},
    {{"events", "--script", "$T/missing.txt"}, 1},
    {{"events", "--ticks", "2"}, 2},
    {{"events", "-e", "", "--ticks", "x"}, 2},
    {{"events", "-e", "", "--script", "$T/plain.bin"}, 2},
    // town
    {{"level", "row", "--track", "2", "--level", "1"}, 0},
    {{"level", "row", "--track", "3", "--level", "1"}, 2},
    {{"level", "row", "--track", "5", "--level", "9"}, 1},
    {{"level", "table", "--track", "7"}, 0},
    {{"level", "table", "--track", "x"}, 2},
    {{"level", "show", "--track", "2", "--level", "46"}, 0},
    {{"level", "show", "--level", "x"}, 2},
    {{"level", "show", "--rez", "$T/missing.rez"}, 1},
    {{"level", "record", "--track", "7", "--level", "3", "--out", "$T/level.rec"}, 0},
    {{"level", "record", "--load", "$T/missing.rec"}, 1},
    {{"level", "record", "extra"}, 2},
    {{"town", "model", "3"}, 0},
    {{"town", "model", "45"}, 1},
    {{"town", "model", "three"}, 2},
    {{"town", "model"}, 2},
    {{"town", "house", "--model", "2", "--slots", "0"}, 0},
    {{"town", "house", "--model", "2", "--slots", "0,x"}, 2},
    {{"town", "house", "--model", "-7"}, 1},
    {{"town", "job", "--type", "3", "--seconds", "1"}, 0},
    {{"town", "job", "--type", "3"}, 2},
    {{"town", "job", "--type", "3", "--seconds", "1", "--delta", "500"}, 2},
    {{"town", "run", "-e", "earn 100; run 16"}, 0},
    {{"town", "run", "--dialog", "-e", "run 16"}, 0},
    {{"town", "run", "-e", "fly 3"}, 1},
    {{"town", "run", "--script", "$T/missing.txt"}, 1},
    {{"town", "run", "--money", "lots", "-e", "run 16"}, 2},
    {{"town", "run"}, 2},
    {{"town", "run", "--plots", "Level01", "-e", "run 16"}, 2},
    {{"town", "load", "--plots-file", "$Nplots.vkf", "--layout-file", "$Nlayout.vkf"}, 0},
    {{"town", "load", "--plots-file", "$T/missing.vkf", "--layout-file", "$Nlayout.vkf"}, 1},
    {{"town", "load", "--plots-file", "$Nplots.vkf", "--layout-file", "$Nlayout.vkf", "--owns",
      "1"},
     2},
    {{"town", "load"}, 2},
    // talk (no talk files under $T: the library is not loaded)
    {{"talk", "--rez", "$T", "2", "1", "1", "1"}, 0},
    {{"talk", "--rez", "$T", "2", "1", "1", "1", "-e", "topic Hi; next Hi 2; groups"}, 0},
    {{"talk", "--rez", "$T", "2", "1", "1", "1", "-e", "restore $T/plain.bin"}, 1},
    {{"talk", "--rez", "$T", "2", "1", "1", "1", "-e", "jump"}, 2},
    {{"talk", "--rez", "$T", "2", "1", "1"}, 2},
    {{"talk", "--loose", "$T", "2", "1", "1", "1"}, 2},
    // town mail
    {{"town", "mail", "--file", "$T/info.vkf", "--level", "3", "--draw", "any"}, 0},
    {{"town", "mail", "--file", "$T/info.vkf", "--mode", "endless", "--level", "3", "--draw",
      "chest", "--seed", "7", "--save", "$T/deck.bin"},
     0},
    {{"town", "mail", "--deck", "$T/info.vkf", "--level", "3", "--draw", "any"}, 1},
    {{"town", "mail", "--level", "3", "--draw", "any"}, 2},
    {{"town", "mail", "--file", "$T/info.vkf", "--level", "3"}, 2},
    {{"town", "mail", "--file", "$T/info.vkf", "--draw", "any"}, 2},
    {{"town", "mail", "--file", "$T/info.vkf", "--level", "3", "--draw", "community"}, 2},
    {{"town", "mail", "--file", "$T/info.vkf", "--mode", "arcade", "--level", "3", "--draw", "any"},
     2},
    {{"town", "mail", "--file", "$T/missing.vkf", "--level", "3", "--draw", "any"}, 1},
    {{"town", "mail", "--rez", "$T", "--level", "3", "--draw", "any"}, 1},
    // goals
    {{"goals", "eval", "--goal", "1,500", "-e", "run 16"}, 0},
    {{"goals", "eval", "--goal", "HOUSE,2,1", "--owns", "2", "-e", "sell 0"}, 0},
    {{"goals", "eval", "-e", "run 16"}, 2},
    {{"goals", "eval", "--goal", "5,1", "-e", "run 16"}, 2},
    {{"goals", "eval", "--goal", "1,1,2,3,4,5", "-e", "run 16"}, 2},
    {{"goals", "eval", "--goal", "4,45", "-e", "run 16"}, 1},
    {{"goals", "eval", "--goal", "1", "--texts", "$T/missing.vkf", "-e", "run 16"}, 1},
    {{"goals", "eval", "--goal", "1", "-e", "sell 9"}, 1},
    {{"goals", "record", "--goal", "UPGRADE3,2,4", "--trigger", "GREEN,1"}, 0},
    {{"goals", "record", "--load", "0100000000"}, 1},
    {{"goals", "record", "--load", "01zz"}, 2},
    {{"goals", "record", "--trigger", "1"}, 2},
    {{"goals", "record", "--goal", "-3"}, 2},
    {{"goals", "edit", "--track", "2", "--level", "1", "-e", "hit 2255; ok"}, 0},
    {{"goals", "edit", "--track", "2", "--level", "1", "-e", "cancel"}, 0},
    {{"goals", "edit", "--track", "2", "--level", "1"}, 2},
    {{"goals", "edit", "-e", "press 3"}, 2},
    {{"goals", "edit", "-e", "ok", "--script", "$T/missing.txt"}, 2},
    {{"goals", "edit", "--script", "$T/missing.txt"}, 1},
    {{"goals", "dump", "--track", "2"}, 0},
    {{"goals", "dump", "extra"}, 2},
    {{"goals", "cheats", "--keys", "Q@0 X@1 R@2 A@3 T@4 E@5"}, 0},
    {{"goals", "cheats", "--keys", "Q@5 X@1"}, 2},
    {{"goals", "cheats", "--keys", "Q"}, 2},
    {{"goals", "cheats"}, 2},
    {{"goals", "level", "--track", "2", "--level", "3"}, 0},
    {{"goals", "level", "--load", "$T/missing.rec"}, 1},
    {{"goals", "level", "--level", "x"}, 2},
    {{"goals", "level", "--track", "2", "--level", "3", "-e", "talk mayor 100; run 16"}, 0},
    {{"goals", "level", "-e", "talk clerk 100"}, 1},
    {{"goals", "level", "-e", "talk foreman 100"}, 0},
    {{"goals", "level", "--script", "$T/missing.txt"}, 1},
    {{"goals", "level", "-e", "run 16", "--bogus"}, 2},
    {{"goals", "level", "--track", "2", "--level", "4", "--mini", "$T/m.png"}, 2},
    // config (run on the sample data with the data)
    {{"config", "--data"}, 2},
    {{"config", "extra"}, 2},
    {{"config", "--data", "$T/missing"}, 1},
    // profile (on settings files of the temporary folder)
    {{"profile"}, 2},
    {{"profile", "print", "--prefs", "$T/p"}, 0},
    {{"profile", "print", "x"}, 2},
    {{"profile", "print", "--home", "$T/h", "--prefs", "$T/p"}, 2},
    {{"profile", "resave"}, 2},
    {{"profile", "resave", "--prefs", "$T/p", "$T/o"}, 0},
    {{"profile", "resave", "--prefs", "$T/p", "/dev/null/o"}, 1},
    // options and startup-options (run on a settings file with the game)
    {{"options"}, 2},
    {{"options", "load", "--bogus"}, 2},
    {{"options", "save", "extra"}, 2},
    {{"startup-options", "--hit", "1"}, 2},
    {{"startup-options", "one"}, 2},
    // scores (the tables themselves are tested with the game)
    {{"scores"}, 2},
    {{"scores", "print", "--home", "$T/scores", "--board", "2"}, 0},
    {{"scores", "print", "--board", "9"}, 2},
    {{"scores", "add", "--home", "$T/scores", "--board", "1", "--name", "A"}, 2},
    {{"scores", "add", "--board", "1", "--name", "A", "--time", "5", "x"}, 2},
    {{"scores", "add", "--board", "1", "--name", "A", "--time", "5", "--end", "q"}, 2},
    {{"scores", "add", "--home", "$T/scores", "--board", "1", "--name", "A", "--time", "5",
      "--posts", "1", "2"},
     0},
    // net (the exchanges themselves run against the test server)
    {{"net", "post"}, 2},
    {{"net", "post", "--mode", "4", "h", "p", "b"}, 2},
    {{"net", "post", "--connect-to", "nocolon", "h", "p", "b"}, 2},
    {{"net", "post", "--config", "$T/missing.vkf", "h", "p", "b"}, 1},
    {{"net", "post", "nowhere.invalid", "p", "b"}, 1},
    {{"net", "queue", "h", "p"}, 2},
    {{"net", "queue", "--flags", "99", "h", "p", "b"}, 2},
    {{"net", "queue", "--config", "$T/missing.vkf", "h", "p", "b"}, 1},
    {{"net", "queue", "--tries", "0", "h", "p", "b"}, 2},
    {{"net", "update", "extra"}, 2},
    {{"net", "update", "--limit", "-1"}, 2},
    {{"net", "scores"}, 2},
    {{"net", "scores", "put"}, 2},
    {{"net", "scores", "put", "--board", "9"}, 2},
    {{"net", "scores", "get"}, 2},
    {{"net", "scores", "get", "a", "b"}, 2},
    {{"net", "scores", "send", "a"}, 2},
    {{"net", "sync", "get"}, 2},
    {{"net", "sync", "list", "b"}, 2},
    {{"net", "sync", "get", "b", "1"}, 2},
    {{"net", "sync", "call", "nope"}, 2},
    {{"net", "sync", "call", "encode", "a=b"}, 0},
    {{"net", "sync", "--size", "4", "call", "encode", "a=b"}, 1},
    {{"net", "sync", "post", "b", "0:name=x"}, 1},
    {{"net", "lobby", "h"}, 2},
    {{"net", "lobby", "h", "p", "--send", "1"}, 2},
    {{"net", "lobby", "h", "p", "--send", "1:abc"}, 2},
    {{"net", "lobby", "h", "p", "--send", "1:zz"}, 2},
    {{"net", "lobby", "h", "p", "--player", "40000"}, 2},
    {{"net", "lobby", "nowhere.invalid", "p", "--count", "1", "--time", "300"}, 1},
    {{"net", "get"}, 2},
    {{"net", "get", "https://nowhere.invalid/"}, 1},
    // ddscene and glinfo (the OpenGL paths are tested with the device)
    {{"ddscene"}, 2},
    {{"ddscene", "--backend", "nosuch", "--out", "$T/x.png"}, 1},
    {{"ddscene", "--out", "$T/x.png", "--frames", "2"}, 2},
    {{"glinfo", "--show", "abc"}, 2},
    {{"glinfo", "--window"}, 2},
    // game (the runs on the sample data are the game's own tests)
    {{"game", "--ticks", "x"}, 2},
    {{"game", "--shot", "3"}, 2},
    {{"game", "--shot", "p0", "--out", "$T/g"}, 2},
    {{"game", "-e", "1 fly", "--home", "$T/h"}, 1},
    {{"game", "--data", "$T/none", "--home", "$T/h"}, 1},
    {{"game", "--connect-to", "nocolon"}, 2},
    {{"games"}, 2},
    {{"games", "$T/none"}, 1},
};

// Runs the rows from top to bottom in one folder, and that order counts. The row that packs
// $T/m.sav comes before the one that unpacks it, and the kel row that saves $T/k.arc before the
// one that loads it; moved up, the reading row would find no file. A wrong status is recorded and
// the loop goes on, so one run shows all the failing rows.
TEST_F(Dispatch, EachArgumentListGivesItsStatus)
{
    for (const Case& c : kCases)
    {
        std::vector<std::string> args(c.args.begin(), c.args.end());
        Streams s = Run(args);
        // Built from the words before expansion, so the message shows the row as it stands in the
        // table and can be searched for there: tvtool 'ls' '$T/missing'. The quotes keep empty
        // words, and words with spaces such as the -e scripts, readable.
        std::string line = "tvtool";
        for (const std::string& a : args)
            line += " '" + a + "'";
        EXPECT_EQ(c.status, s.status) << line << "\n" << s.err;
    }
}

// Every command has help and at least one row above.
TEST_F(Dispatch, EveryCommandHasHelpAndCases)
{
    // Holds the first word of each row, and its first two words joined by a space, so that both ls
    // and rez cat can be looked up by name. It is filled from the whole table before the first
    // command is checked.
    std::set<std::string> covered;
    for (const Case& c : kCases)
    {
        // Taken for each row but read only after the size checks, because the row without words
        // has no first element.
        const char* const* a = c.args.begin();
        if (c.args.size() > 0)
            covered.insert(a[0]);
        // The second word need not be a subcommand: the row ls $T/one adds a pair that matches no
        // command name and does no harm, while the row rez cat makes that command count as
        // covered.
        if (c.args.size() > 1)
            covered.insert(std::string(a[0]) + " " + a[1]);
    }
    // Goes through the tool's own list, so a command added there without help or without a row in
    // the table fails here by name.
    for (const tvtool::Command* c : tvtool::CommandList())
    {
        EXPECT_NE('\0', c->description[0]) << c->name;
        std::string name = c->name;
        // Entries hold at most two words, so a command whose name had three could not be found
        // here. One row is enough, whatever status it expects.
        EXPECT_TRUE(covered.count(name)) << "no cases for tvtool " << name;
        std::vector<std::string> words;
        // Splits the name at its spaces. For snd play, of 8 characters, at is 0 and sp 3, giving
        // snd; then at is 4 and no space is left, so sp becomes 8 and gives play; then at is 9,
        // beyond the size, and the loop ends.
        for (size_t at = 0, sp; at <= name.size(); at = sp + 1)
        {
            sp = name.find(' ', at);
            // Without this the last word would leave sp at npos, and sp + 1 would wrap to 0 and
            // start the name over without end.
            if (sp == std::string::npos)
                sp = name.size();
            words.push_back(name.substr(at, sp - at));
        }
        // Copied before help is put in front of words, so the two lists become the two ways of
        // asking: snd play --help and help snd play.
        std::vector<std::string> help = words;
        help.push_back("--help");
        words.insert(words.begin(), "help");
        // Both ways of asking must behave alike, so the same checks run on each: status 0, a usage
        // line with the full name, and nothing on standard error.
        for (const auto& asked : {help, words})
        {
            Streams s = Capture(asked);
            EXPECT_EQ(0, s.status) << name;
            EXPECT_NE(std::string::npos, s.out.find("usage: tvtool " + name)) << s.out;
            EXPECT_EQ("", s.err) << name;
        }
    }
}

// Checks the texts themselves, where the table checks statuses. It needs no fixture: its words
// hold no placeholders, and no input file has to exist, because each call asks for help, is
// refused for its words or names a path meant to be absent.
TEST(DispatchStreams, HelpGoesToStdoutAndErrorsNameTheCommand)
{
    Streams s = Capture({"help", "snd", "play"});
    EXPECT_EQ(0, s.status);
    EXPECT_EQ(0u, s.out.find("usage: tvtool snd play FILE")) << s.out;
    EXPECT_EQ("", s.err);

    // The general help must list the exit statuses in which the table's rows are written. A row
    // there checks the status of this call.
    s = Capture({"help"});
    EXPECT_NE(std::string::npos, s.out.find("0 success, 1 failure, 2 usage, 3 no display"));

    // The option's value is refused before the file matters: the status is 2, for usage, where a
    // sound file that cannot be found gives 1, as in the row with --pan -100. So x.wav need not
    // exist.
    s = Capture({"snd", "play", "--volume", "abc", "x.wav"});
    EXPECT_EQ(2, s.status);
    EXPECT_EQ("", s.out);
    // The error starts with the full command name, then the option and the refused value in
    // quotes, and the usage must follow on the very next line.
    EXPECT_EQ(0u, s.err.find("tvtool snd play: --volume: 'abc' is not a whole number\n"
                             "usage: tvtool snd play FILE"))
        << s.err;

    // A shortened option is not taken for the one it begins: --volum is refused under the name as
    // typed, although --volume exists.
    s = Capture({"snd", "play", "--volum", "50", "x.wav"});
    EXPECT_EQ(0u, s.err.find("tvtool snd play: unknown option --volum\n")) << s.err;

    // A failure in the work, not in the words: status 1, with the command and the path in the
    // message. Just the start is compared, so the text after the path may vary.
    s = Capture({"ls", "/nonexistent/tvtool"});
    EXPECT_EQ(1, s.status);
    EXPECT_EQ(0u, s.err.find("tvtool ls: cannot list /nonexistent/tvtool")) << s.err;

    // The subcommand is unknown, so the message names the group alone, tvtool rez. The usage after
    // it must begin with rez cat, so a change in which rez command is listed first breaks this
    // check.
    s = Capture({"rez", "frob"});
    EXPECT_EQ(0u, s.err.find("tvtool rez: unknown subcommand 'frob'\nusage: tvtool rez cat"))
        << s.err;
}

} // namespace
