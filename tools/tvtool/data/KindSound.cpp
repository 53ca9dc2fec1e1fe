// sound: a short effect, written as WAVE or Ogg Vorbis by its extension. look=click | chime | drum | cymbal, ms=LENGTH,
// pitch=HZ, notes=HZ,HZ,... (chime: one after another), hits=N (drum: a roll
// that speeds up), gain=PERCENT of full scale.
// music: a loop of exactly ms milliseconds whose end runs on into its start:
// notes=HZ,... played one a beat over beats=N, on a soft chord of the same
// notes whose every partial fits a whole number of cycles into the loop.
//
//   path=GAME/SOUNDS/ButtonClick.ogg  look=click  ms=45  pitch=2400
#include "tools/tvtool/data/DataKinds.h"
#include "tools/tvtool/data/DataPalette.h"
#include "tools/tvtool/data/DataSound.h"

#include <cmath>
#include <strings.h>

namespace datagen
{

namespace
{

const double kTwoPi = 2 * M_PI;

// The serial of an item's stream: fixed, from its path.
uint32_t Serial(const std::string& path)
{
    return (uint32_t)Random(path).Next();
}

void Tone(std::vector<double>& s, size_t start, double hz, double seconds, double decay,
          double level, bool wrap)
{
    const size_t n = (size_t)(seconds * kSoundRate);
    for (size_t i = 0; i < n; ++i)
    {
        size_t at = start + i;
        if (at >= s.size())
        {
            if (!wrap)
                break;
            at %= s.size();
        }
        const double t = (double)i / kSoundRate;
        const double attack = std::min(1.0, t / 0.004);
        const double env = attack * std::exp(-t * decay) * level;
        s[at] += env * (std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 2 * hz * t) +
                        0.1 * std::sin(kTwoPi * 3 * hz * t));
    }
}

// A one-pole low pass over noise: higher cut keeps more hiss.
double Noise(Random& rnd, double& state, double cut)
{
    state += cut * (rnd.Signed() - state);
    return state;
}

void FadeEnds(std::vector<double>& s)
{
    const size_t edge = std::min(s.size() / 2, (size_t)(0.003 * kSoundRate));
    for (size_t i = 0; i < edge; ++i)
    {
        const double k = (double)i / edge;
        s[s.size() - 1 - i] *= k;
        s[i] *= std::min(1.0, k * 4);
    }
}

bool Write(Context& ctx, const std::string& path, const std::vector<double>& samples, int gain,
           std::string& err)
{
    std::string file;
    return ctx.Claim(path, &file, err) &&
           WriteSound(file, Normalise(samples, gain), Serial(path), err);
}

bool RenderSound(const Record& r, Context& ctx, std::string& err)
{
    std::string path, look = r.Str("look", "click");
    int ms = 0, pitch = 0, gain = 0, hits = 0;
    std::vector<int> notes;
    if (!RecordPath(r, true, &path, err) || !r.Int("ms", 200, 10, 20000, &ms, err) ||
        !r.Int("pitch", 440, 20, 16000, &pitch, err) || !r.Int("gain", 70, 1, 100, &gain, err) ||
        !r.Int("hits", 1, 1, 64, &hits, err) || !r.Ints("notes", 0, &notes, err))
        return false;
    std::vector<double> s((size_t)ms * kSoundRate / 1000, 0.0);
    Random rnd(path);
    double lp = 0;
    if (!strcasecmp(look.c_str(), "click"))
    {
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double t = (double)i / kSoundRate;
            s[i] = std::exp(-t * 160) * (0.6 * Noise(rnd, lp, 0.5) + std::sin(kTwoPi * pitch * t));
        }
    }
    else if (!strcasecmp(look.c_str(), "chime"))
    {
        if (notes.empty())
            notes.push_back(pitch);
        const size_t step = s.size() / (notes.size() + 1);
        for (size_t k = 0; k < notes.size(); ++k)
            Tone(s, k * step, notes[k], (double)ms / 1000, 9.0, 1.0, false);
    }
    else if (!strcasecmp(look.c_str(), "drum"))
    {
        // A roll: gaps shrink towards the last, loudest hit.
        size_t at = 0, gap = s.size() / (size_t)(hits + 1);
        for (int k = 0; k < hits; ++k)
        {
            const double level = 0.5 + 0.5 * (k + 1) / hits;
            for (size_t i = 0; at + i < s.size(); ++i)
            {
                const double t = (double)i / kSoundRate;
                const double hz = pitch * (1 + 0.8 * std::exp(-t * 30));
                s[at + i] +=
                    level * std::exp(-t * 14) *
                    (std::sin(kTwoPi * hz * t) + 0.25 * Noise(rnd, lp, 0.2) * std::exp(-t * 60));
            }
            at += gap;
            gap = gap * 3 / 4;
        }
    }
    else if (!strcasecmp(look.c_str(), "cymbal"))
    {
        // Hiss and a few clashing partials, fading slowly.
        double hp = 0, last = 0;
        const double partials[] = {1.0, 1.47, 1.87, 2.53, 3.11};
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double t = (double)i / kSoundRate;
            const double n = Noise(rnd, lp, 0.9);
            hp = n - last;
            last = n;
            double metal = 0;
            for (double p : partials)
                metal += std::sin(kTwoPi * pitch * p * t) > 0 ? 0.12 : -0.12;
            s[i] = std::exp(-t * 3.2) * (hp + 0.35 * metal * std::exp(-t * 6));
        }
    }
    else
    {
        err = "look=" + look + " is not click, chime, drum or cymbal";
        return false;
    }
    FadeEnds(s);
    return Write(ctx, path, s, gain, err);
}

bool RenderMusic(const Record& r, Context& ctx, std::string& err)
{
    std::string path;
    int ms = 0, beats = 0, gain = 0;
    std::vector<int> notes;
    if (!RecordPath(r, true, &path, err) || !r.Int("ms", 4000, 500, 120000, &ms, err) ||
        !r.Int("beats", 8, 1, 256, &beats, err) || !r.Int("gain", 60, 1, 100, &gain, err) ||
        !r.Ints("notes", 0, &notes, err))
        return false;
    if (notes.empty())
    {
        err = "music needs notes=HZ,...";
        return false;
    }
    std::vector<double> s((size_t)ms * kSoundRate / 1000, 0.0);
    const double n = (double)s.size();
    // The chord: every partial a whole number of cycles over the loop.
    for (int hz : notes)
    {
        const double cycles = std::max(1.0, std::round(hz / 2.0 * n / kSoundRate));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] += 0.12 * std::sin(kTwoPi * cycles * (double)i / n);
    }
    // The melody: tails that run past the end continue at the start.
    const size_t beat = s.size() / (size_t)beats;
    for (int k = 0; k < beats; ++k)
        Tone(s, (size_t)k * beat, notes[(size_t)k % notes.size()], (double)beat * 2 / kSoundRate,
             6.0, 0.6, true);
    return Write(ctx, path, s, gain, err);
}

} // namespace

DATA_KIND(sound, RenderSound);
DATA_KIND(music, RenderMusic);

} // namespace datagen
