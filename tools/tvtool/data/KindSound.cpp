// sound: a short effect, written as WAVE or Ogg Vorbis by its extension.
// look= click | chime | drum | cymbal | coins | hammer | demolish | rain | thunder |
// fanfare | whoosh | pop | buzz | engine | applause | burst, ms=LENGTH, pitch=HZ,
// notes=HZ,HZ,... (chime and fanfare: one after another), hits=N (drum: a roll
// that speeds up; coins, hammer: that many strikes), gain=PERCENT of full scale.
// music: a loop of exactly ms milliseconds whose end runs on into its start:
// notes=HZ,... played one a beat over beats=N, on a soft chord of the same
// notes whose every partial fits a whole number of cycles into the loop; or,
// with look=hammer | demolish | brush | rain | engine | bubble, a working noise in
// that loop; or, with tempo=BPM, a piece from its score (KindScore.cpp).
//
//   path=GAME/SOUNDS/ButtonClick.ogg  look=click  ms=45  pitch=2400
#include "tools/tvtool/data/DataKinds.h"
#include "tools/tvtool/data/DataPalette.h"
#include "tools/tvtool/data/DataSound.h"

#include <algorithm>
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

// The sample index of position at: past the end it wraps round to the
// start when wrap is set, else there is none (false).
bool SampleAt(const std::vector<double>& s, size_t at, bool wrap, size_t* pIndex)
{
    if (at >= s.size())
    {
        if (!wrap)
            return false;
        at %= s.size();
    }
    *pIndex = at;
    return true;
}

void Tone(std::vector<double>& s, size_t start, double hz, double seconds, double decay,
          double level, bool wrap)
{
    const size_t n = (size_t)(seconds * kSoundRate);
    for (size_t i = 0; i < n; ++i)
    {
        size_t at = 0;
        if (!SampleAt(s, start + i, wrap, &at))
            break;
        const double t = (double)i / kSoundRate;
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, (double)(n - i) / (0.004 * kSoundRate));
        const double env = attack * release * std::exp(-t * decay) * level;
        s[at] += env * (KeepPartial(hz) * std::sin(kTwoPi * hz * t) +
                        0.3 * KeepPartial(2 * hz) * std::sin(kTwoPi * 2 * hz * t) +
                        0.1 * KeepPartial(3 * hz) * std::sin(kTwoPi * 3 * hz * t));
    }
}

// Noise with nothing in the top octave, and a one-pole low pass after it.
struct Hiss
{
    LowPass dull{5000, 4};
    double lp = 0;
};

double White(Random& rnd, Hiss& h)
{
    return 2 * h.dull(rnd.Signed());
}

// Higher cut keeps more hiss.
double Noise(Random& rnd, Hiss& h, double cut)
{
    h.lp += cut * (White(rnd, h) - h.lp);
    return h.lp;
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

// A struck body: a few inharmonic partials that die away, with a tap of
// noise at the strike.
void Strike(std::vector<double>& s, size_t start, double hz, const double* ratios, size_t count,
            double decay, double level, Random& rnd, bool wrap)
{
    Hiss lp;
    const size_t n = (size_t)(std::min(1.5, 7.0 / decay) * kSoundRate);
    for (size_t i = 0; i < n; ++i)
    {
        size_t at = 0;
        if (!SampleAt(s, start + i, wrap, &at))
            break;
        const double t = (double)i / kSoundRate;
        double v = 0;
        for (size_t k = 0; k < count; ++k)
            v += KeepPartial(hz * ratios[k]) * std::sin(kTwoPi * hz * ratios[k] * t) *
                 std::exp(-t * decay * (1 + 0.5 * k)) / (1 + k);
        v += 0.8 * Noise(rnd, lp, 0.6) * std::exp(-t * 120);
        s[at] += level * std::min(1.0, t / 0.001) * v;
    }
}

// Low rumble: noise through two slow low passes.
void Rumble(std::vector<double>& s, size_t start, size_t length, double cut, double level,
            double decay, Random& rnd, bool wrap)
{
    Hiss a;
    double b = 0;
    for (size_t i = 0; i < length; ++i)
    {
        size_t at = 0;
        if (!SampleAt(s, start + i, wrap, &at))
            break;
        const double t = (double)i / kSoundRate;
        b += cut * (Noise(rnd, a, cut * 2) - b);
        s[at] += level * b * std::min(1.0, t / 0.01) * std::exp(-t * decay) / std::sqrt(cut);
    }
}

// A brassy note: harmonics falling as 1/n, a soft swell and a little vibrato.
void Brass(std::vector<double>& s, size_t start, double hz, double seconds, double level)
{
    const size_t n = (size_t)(seconds * kSoundRate);
    double phase = 0;
    for (size_t i = 0; i < n && start + i < s.size(); ++i)
    {
        const double t = (double)i / kSoundRate;
        const double env = std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.08);
        phase += kTwoPi * hz * (1 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 3)) /
                 kSoundRate;
        double v = 0;
        for (int k = 1; k <= 7; ++k)
            v += KeepPartial(hz * k) * std::sin(phase * k) / k *
                 (k > 3 ? std::min(1.0, t / 0.06) : 1.0);
        s[start + i] += level * env * v;
    }
}

const double kWood[] = {1.0, 1.58, 2.24};
const double kCoin[] = {1.0, 1.51, 2.43, 3.11, 4.2};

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
    Hiss lp;
    const double secs = (double)ms / 1000;
    if (notes.empty())
        notes.push_back(pitch);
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
        const size_t step = s.size() / (notes.size() + 1);
        for (size_t k = 0; k < notes.size(); ++k)
            Tone(s, k * step, notes[k], secs, 9.0, 1.0, false);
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
        // Hiss and a few clashing partials (each a square of its odd
        // harmonics), fading slowly.
        BandNoise sizzle(3600, 0.7);
        const double partials[] = {1.0, 1.47, 1.87, 2.53, 3.11};
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double t = (double)i / kSoundRate;
            double metal = 0;
            for (double p : partials)
                for (int k = 1; k < 12; k += 2)
                    metal += 0.15 * KeepPartial(pitch * p * k) *
                             std::sin(kTwoPi * pitch * p * k * t) / k;
            s[i] = std::exp(-t * 3.2) * (sizzle(White(rnd, lp)) + 0.35 * metal * std::exp(-t * 6));
        }
    }
    else if (!strcasecmp(look.c_str(), "coins"))
    {
        // Coins dropping on a pile: bright metal pings, closer together at first.
        size_t at = 0;
        for (int k = 0; k < hits && at < s.size(); ++k)
        {
            const double hz = pitch * (0.85 + 0.3 * (rnd.Range(0, 100) / 100.0));
            Strike(s, at, hz, kCoin, 5, 14, 1.0 - 0.5 * k / hits, rnd, false);
            at += (size_t)(kSoundRate * (0.03 + 0.05 * rnd.Range(0, 100) / 100.0));
        }
    }
    else if (!strcasecmp(look.c_str(), "hammer"))
    {
        // Hammer blows on wood, evenly spaced, each with a short ring.
        const size_t gap = s.size() / (size_t)hits;
        for (int k = 0; k < hits; ++k)
            Strike(s, (size_t)k * gap, pitch * (k % 2 ? 1.06 : 1.0), kWood, 3, 40,
                   k % 2 ? 0.8 : 1.0, rnd, false);
    }
    else if (!strcasecmp(look.c_str(), "demolish"))
    {
        // A blast, then walls coming down: rumble and falling debris.
        Rumble(s, 0, s.size(), 0.02, 1.0, 1.6, rnd, false);
        Strike(s, 0, pitch, kWood, 3, 18, 0.9, rnd, false);
        for (int k = 0; k < 14; ++k)
        {
            const size_t at = (size_t)rnd.Range(kSoundRate / 10, (int)s.size() * 2 / 3);
            Strike(s, at, pitch * (2 + rnd.Range(0, 40) / 10.0), kWood, 3, 60, 0.25, rnd, false);
        }
    }
    else if (!strcasecmp(look.c_str(), "rain"))
    {
        // A shower: hiss with drops, swelling in and dying away.
        BandNoise hiss(3500, 0.8);
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double t = (double)i / kSoundRate;
            s[i] = 0.3 * hiss(White(rnd, lp)) * std::min(1.0, t / 0.4) *
                   std::min(1.0, (secs - t) / 0.6);
        }
        for (int k = 0; k < (int)(secs * 30); ++k)
            Strike(s, (size_t)rnd.Range(0, (int)s.size() - 1), 1800 + rnd.Range(0, 2200), kWood, 1,
                   120, 0.12, rnd, false);
    }
    else if (!strcasecmp(look.c_str(), "thunder"))
    {
        // A crack, then a long rolling rumble.
        Rumble(s, 0, s.size(), 0.25, 0.5, 9, rnd, false);
        Rumble(s, (size_t)(0.08 * kSoundRate), s.size(), 0.012, 1.2, 0.9, rnd, false);
        Rumble(s, (size_t)(0.7 * kSoundRate), s.size(), 0.008, 0.8, 1.2, rnd, false);
    }
    else if (!strcasecmp(look.c_str(), "fanfare"))
    {
        // Brass: the notes one after another, the last one held.
        const size_t step = (size_t)(0.16 * kSoundRate);
        for (size_t k = 0; k < notes.size(); ++k)
        {
            const size_t at = k * step;
            if (at >= s.size())
                break;
            const bool last = k + 1 == notes.size();
            const double len = last ? (double)(s.size() - at) / kSoundRate : 0.15;
            Brass(s, at, notes[k], len, last ? 1.0 : 0.8);
            if (last)
                Brass(s, at, notes[k] * 1.5, len, 0.5);
        }
    }
    else if (!strcasecmp(look.c_str(), "whoosh"))
    {
        // Air rushing past: noise through a band that sweeps up, then down.
        double a = 0, b = 0;
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double x = (double)i / s.size();
            const double cut = 0.02 + 0.25 * std::sin(M_PI * x);
            a += cut * (White(rnd, lp) - a);
            b += cut * 0.5 * (a - b);
            s[i] = (a - b) * std::sin(M_PI * x);
        }
    }
    else if (!strcasecmp(look.c_str(), "pop"))
    {
        // A bubble popping: a quick falling blip.
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double t = (double)i / kSoundRate;
            phase += kTwoPi * pitch * (1 + 1.5 * std::exp(-t * 40)) / kSoundRate;
            s[i] = std::sin(phase) * std::exp(-t * 9 / secs) * std::min(1.0, t / 0.002);
        }
    }
    else if (!strcasecmp(look.c_str(), "buzz"))
    {
        // A refusal: a dull square-ish tone per note.
        const size_t step = s.size() / notes.size();
        for (size_t k = 0; k < notes.size(); ++k)
            for (size_t i = 0; i < step; ++i)
            {
                const double t = (double)i / kSoundRate;
                double v = 0;
                for (int h = 1; h < 40; h += 2)
                    v += KeepPartial(notes[k] * h) * std::sin(kTwoPi * notes[k] * h * t) / h;
                s[k * step + i] = v * std::min(1.0, t / 0.005) *
                                  std::min(1.0, ((double)step / kSoundRate - t) / 0.02);
            }
    }
    else if (!strcasecmp(look.c_str(), "applause"))
    {
        // Many hands: short claps at random, thickest in the middle.
        const int claps = (int)(secs * 90);
        for (int k = 0; k < claps; ++k)
        {
            const double x = rnd.Range(0, 1000) / 1000.0;
            const size_t at = (size_t)(x * (s.size() - 1));
            const double level = 0.3 + 0.7 * std::sin(M_PI * x);
            BandNoise clap(1800 + rnd.Range(0, 1400), 0.9);
            for (size_t i = 0; i < (size_t)(0.02 * kSoundRate) && at + i < s.size(); ++i)
                s[at + i] += level * clap(White(rnd, lp)) *
                             std::min(1.0, i / (0.001 * kSoundRate)) *
                             std::exp(-(double)i / kSoundRate * 180);
        }
    }
    else if (!strcasecmp(look.c_str(), "engine"))
    {
        // A motor starting: a buzzing low note that revs up and settles.
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double t = (double)i / kSoundRate;
            const double rev = 1 + 0.7 * std::sin(M_PI * std::min(1.0, t / (secs * 0.6)));
            phase += kTwoPi * pitch * rev / kSoundRate;
            s[i] = std::tanh(4 * std::sin(phase)) * (0.75 + 0.25 * std::sin(kTwoPi * 9 * t)) *
                   std::min(1.0, t / 0.05) * std::min(1.0, (secs - t) / 0.15);
        }
    }
    else if (!strcasecmp(look.c_str(), "burst"))
    {
        // A firework: a dull boom and a shower of crackles.
        Rumble(s, 0, s.size(), 0.03, 1.0, 5, rnd, false);
        for (int k = 0; k < (int)(secs * 60); ++k)
        {
            const size_t at = (size_t)rnd.Range((int)s.size() / 8, (int)s.size() - 1);
            Strike(s, at, 2500 + rnd.Range(0, 3000), kCoin, 2, 200, 0.25, rnd, false);
        }
    }
    else
    {
        err = "look=" + look + " is not a sound look";
        return false;
    }
    FadeEnds(s);
    return Write(ctx, path, s, gain, err);
}

// A working noise that loops: events at whole-loop positions, tails wrapping.
bool RenderWorkLoop(const std::string& look, std::vector<double>& s, int beats, int pitch,
                    Random& rnd, std::string& err)
{
    const size_t beat = s.size() / (size_t)beats;
    if (look == "hammer")
    {
        for (int k = 0; k < beats; ++k)
            Strike(s, (size_t)k * beat, pitch * (k % 3 == 2 ? 1.12 : 1.0), kWood, 3, 40,
                   k % 2 ? 0.7 : 1.0, rnd, true);
    }
    else if (look == "demolish")
    {
        Rumble(s, 0, s.size(), 0.015, 0.6, 0, rnd, true);
        for (int k = 0; k < beats; ++k)
            Strike(s, (size_t)k * beat + (size_t)rnd.Range(0, (int)beat / 3), pitch, kWood, 3, 25,
                   1.0, rnd, true);
    }
    else if (look == "brush")
    {
        // Strokes of a brush or a rake: a swell of hiss a beat.
        BandNoise hiss(2500, 0.9);
        Hiss h;
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double x = (double)(i % beat) / beat;
            s[i] = hiss(White(rnd, h)) * (0.3 + 0.7 * std::sin(M_PI * x));
        }
    }
    else if (look == "rain")
    {
        // Steady rain: hiss with drops landing all round the loop.
        BandNoise hiss(3500, 0.8);
        Hiss h;
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = 0.3 * hiss(White(rnd, h));
        for (int k = 0; k < beats * 40; ++k)
            Strike(s, (size_t)rnd.Range(0, (int)s.size() - 1), 1800 + rnd.Range(0, 2200), kWood, 1,
                   120, 0.12, rnd, true);
    }
    else if (look == "engine")
    {
        // A motor turning over: a buzzing low note with a throb a beat.
        const double n = (double)s.size();
        const double cycles = std::max(1.0, std::round(pitch * n / kSoundRate));
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double x = (double)i / n;
            const double v = std::sin(kTwoPi * cycles * x);
            s[i] = std::tanh(4 * v) * (0.7 + 0.3 * std::sin(kTwoPi * beats * x));
        }
    }
    else if (look == "bubble")
    {
        // Soft pops at random places over a quiet bed of air, so the loop
        // never falls silent.
        Hiss a;
        for (double& v : s)
            v = 0.08 * Noise(rnd, a, 0.05);
        for (int k = 0; k < beats * 3; ++k)
            Tone(s, (size_t)rnd.Range(0, (int)s.size() - 1), pitch * (1 + rnd.Range(0, 50) / 50.0),
                 0.12, 30, 0.6, true);
    }
    else
    {
        err = "look=" + look + " is not hammer, demolish, brush, rain, engine or bubble";
        return false;
    }
    return true;
}

bool RenderMusic(const Record& r, Context& ctx, std::string& err)
{
    if (r.Find("tempo"))
        return RenderScore(r, ctx, err);
    std::string path, look = r.Str("look", "");
    int ms = 0, beats = 0, gain = 0, pitch = 0;
    std::vector<int> notes;
    if (!RecordPath(r, true, &path, err) || !r.Int("ms", 4000, 500, 120000, &ms, err) ||
        !r.Int("beats", 8, 1, 256, &beats, err) || !r.Int("gain", 60, 1, 100, &gain, err) ||
        !r.Int("pitch", 200, 20, 8000, &pitch, err) || !r.Ints("notes", 0, &notes, err))
        return false;
    std::vector<double> s((size_t)ms * kSoundRate / 1000, 0.0);
    if (!look.empty())
    {
        Random rnd(path);
        return RenderWorkLoop(look, s, beats, pitch, rnd, err) && Write(ctx, path, s, gain, err);
    }
    if (notes.empty())
    {
        err = "music needs notes=HZ,...";
        return false;
    }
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
