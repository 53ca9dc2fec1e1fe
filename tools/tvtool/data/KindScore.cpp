// music from a score: a piece that loops without a seam, a melody over chords,
// a bass line and a rhythm, all laid round one loop so that every tail that
// runs past the end sounds on at the start.
//
//   tempo=BPM  meter=BEATS (a bar)  repeat=N (times through the chords)
//   chords=C Am F G7 ...        a chord a bar: a root (A-G, then b for a
//                               flat; # starts a comment in a manifest) and
//                               nothing (major), m, 7, m7, maj7, dim or sus4
//   melody=E5:1 G5:0.5 r:1 ...  notes (name, octave) or rests, each with its
//                               length in beats; "|" marks bars; the melody
//                               repeats when it is shorter than the piece
//   lead=flute|bell|pluck|brass|organ   the melody's voice
//   bass=R.F.R.F.   two steps a beat, over each bar: R root, F fifth, T third,
//                   O the root an octave up, . rest
//   drums=k.h.s.h.  two steps a beat: k kick, s snare, h hat, K kick and hat,
//                   S snare and hat, . rest
//   gain=PERCENT of full scale
// The first time through, the chords are held; every later time they are
// played as broken chords, two steps a beat.
#include "tools/tvtool/data/DataKinds.h"
#include "tools/tvtool/data/DataPalette.h"
#include "tools/tvtool/data/DataSound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <strings.h>

namespace datagen
{

namespace
{

const int kTable = 4096;
// Pieces are made at half the effects' rate: half the work and the size.
const int kRate = kSoundRate / 2;

// One cycle of a sine, read by the fraction of a cycle.
double Sine(double cycles)
{
    static const std::vector<double> s_table = []
    {
        std::vector<double> t;
        for (int i = 0; i <= kTable; ++i)
            t.push_back(std::sin(2 * M_PI * i / kTable));
        return t;
    }();
    cycles -= (double)(long)cycles;
    const double x = cycles * kTable;
    const int i = (int)x;
    return s_table[i] + (s_table[i + 1] - s_table[i]) * (x - i);
}

double Hz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// "C", "Bb": the pitch class and the characters read, 0 when none.
int PitchClass(const std::string& s, int* pc)
{
    static const int kNatural[] = {9, 11, 0, 2, 4, 5, 7}; // A to G
    if (s.empty() || s[0] < 'A' || s[0] > 'G')
        return 0;
    *pc = kNatural[s[0] - 'A'];
    if (s.size() > 1 && s[1] == 'b')
    {
        *pc = (*pc + 11) % 12;
        return 2;
    }
    return 1;
}

struct Chord
{
    int root = 0;
    std::vector<int> steps; // semitones above the root
};

bool ParseChord(const std::string& w, Chord* c)
{
    const int n = PitchClass(w, &c->root);
    if (!n)
        return false;
    static const struct
    {
        const char* name;
        std::vector<int> steps;
    } kKinds[] = {{"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
                  {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},
                  {"sus4", {0, 5, 7}}};
    for (const auto& k : kKinds)
        if (w.substr((size_t)n) == k.name)
        {
            c->steps = k.steps;
            return true;
        }
    return false;
}

struct Note
{
    int midi = -1; // -1 a rest
    double beats = 0;
};

// "E5:1", "Db4:0.5", "r:2".
bool ParseNote(const std::string& w, Note* out)
{
    const size_t colon = w.find(':');
    if (colon == std::string::npos)
        return false;
    char* end = nullptr;
    const std::string len = w.substr(colon + 1);
    out->beats = std::strtod(len.c_str(), &end);
    if (len.empty() || *end || out->beats <= 0 || out->beats > 64)
        return false;
    const std::string name = w.substr(0, colon);
    if (name == "r")
    {
        out->midi = -1;
        return true;
    }
    int pc = 0;
    const int n = PitchClass(name, &pc);
    if (!n || name.size() != (size_t)n + 1 || name[n] < '1' || name[n] > '7')
        return false;
    out->midi = 12 * (name[n] - '0' + 1) + pc;
    return true;
}

std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> out;
    std::string w;
    for (char c : s + " ")
        if (c == ' ' || c == '\t' || c == '|')
        {
            if (!w.empty())
                out.push_back(w);
            w.clear();
        }
        else
            w += c;
    return out;
}

enum Voice
{
    kFlute,
    kBell,
    kPluck,
    kBrass,
    kOrgan,
    kPad,
    kBass
};

bool ParseVoice(const std::string& w, Voice* v)
{
    static const struct
    {
        const char* name;
        Voice voice;
    } kVoices[] = {{"flute", kFlute},
                   {"bell", kBell},
                   {"pluck", kPluck},
                   {"brass", kBrass},
                   {"organ", kOrgan}};
    for (const auto& k : kVoices)
        if (!strcasecmp(w.c_str(), k.name))
        {
            *v = k.voice;
            return true;
        }
    return false;
}

double Keep(double hz)
{
    return KeepPartial(hz, kRate);
}

// One note of a voice, held for len samples, with its release: it rises
// from silence and falls back to silence, with no step at either end.
std::vector<double> Render(size_t len, double hz, Voice v)
{
    static const struct
    {
        double attack, release, decay; // seconds; decay: time to fall to a third, 0 held
        double harmonics[6];
    } kShapes[] = {
        {0.04, 0.12, 0, {1, 0.15, 0.06, 0.02, 0, 0}},         // flute
        {0.004, 0.6, 0.5, {1, 0.45, 0.25, 0.12, 0.05, 0}},    // bell
        {0.006, 0.15, 0.35, {1, 0.5, 0.33, 0.25, 0.2, 0.16}}, // pluck
        {0.03, 0.1, 0, {1, 0.5, 0.33, 0.25, 0.2, 0.14}},      // brass
        {0.01, 0.06, 0, {1, 0.6, 0, 0.35, 0, 0.15}},          // organ
        {0.3, 0.5, 0, {1, 0.2, 0.08, 0, 0, 0}},               // pad
        {0.008, 0.08, 0.6, {1, 0.35, 0.1, 0, 0, 0}},          // bass
    };
    const auto& sh = kShapes[v];
    const size_t attack = (size_t)(sh.attack * kRate) + 1;
    const size_t release = (size_t)(sh.release * kRate) + 1;
    const double fall = sh.decay > 0 ? std::exp(-1.0 / (sh.decay * kRate)) : 1.0;
    const double rfall = std::exp(-4.0 / release);
    const double step = hz / kRate;
    double weight[6];
    for (int k = 0; k < 6; ++k)
        weight[k] = sh.harmonics[k] * Keep(hz * (k + 1));
    // The pad's two detuned partials turn with phases of their own.
    const double padRate[2] = {1.003, 0.997 * 2};
    const double padKeep[2] = {Keep(hz * padRate[0]), Keep(hz * padRate[1])};
    double phase = 0, pad[2] = {0, 0}, env = 1, tail = 1;
    const size_t total = len + release;
    std::vector<double> out(total);
    for (size_t i = 0; i < total; ++i)
    {
        // Raised-cosine edges: smooth into and out of silence.
        const double rise = i < attack ? 0.5 - 0.5 * std::cos(M_PI * (double)i / attack) : 1.0;
        double end = 1;
        if (i >= len)
        {
            tail *= rfall;
            end = 0.5 + 0.5 * std::cos(M_PI * (double)(i - len) / release);
        }
        double vib = 0;
        if ((v == kFlute || v == kBrass) && i > attack * 4)
            vib = 0.004 * Sine(5.2 * i / kRate);
        phase += step * (1 + vib);
        if (phase >= 1)
            phase -= 1;
        double x = 0;
        for (int k = 0; k < 6; ++k)
            if (weight[k] != 0)
                x += weight[k] * Sine(phase * (k + 1));
        if (v == kPad)
        {
            double y = 0;
            for (int k = 0; k < 2; ++k)
            {
                pad[k] += step * padRate[k];
                pad[k] -= (double)(long)pad[k];
                y += 0.25 * padKeep[k] * Sine(pad[k]);
            }
            x = 0.5 * x + y;
        }
        out[i] = rise * env * tail * end * x;
        env *= fall;
    }
    return out;
}

// The notes of a piece: each one made once, then laid round the loop as
// often as it sounds.
class Notes
{
public:
    explicit Notes(std::vector<double>& s) : m_s(s) {}
    void Play(size_t start, size_t len, double hz, Voice v, double level)
    {
        const auto key = std::make_tuple((int)v, std::lround(hz * 100), len);
        auto it = m_made.find(key);
        if (it == m_made.end())
            it = m_made.emplace(key, Render(len, hz, v)).first;
        Mix(m_s, start, it->second, level);
    }
    static void Mix(std::vector<double>& s, size_t start, const std::vector<double>& note,
                    double level)
    {
        size_t at = start % s.size();
        for (double x : note)
        {
            s[at] += level * x;
            if (++at == s.size())
                at = 0;
        }
    }

private:
    std::vector<double>& m_s;
    std::map<std::tuple<int, long, size_t>, std::vector<double>> m_made;
};

// The three drums, made once: each rises from silence in a millisecond or two
// and keeps its noise well below the top octave.
struct Kit
{
    std::vector<double> kick, snare, hat;
    Kit()
    {
        Random rnd("drum kit");
        double phase = 0;
        for (size_t i = 0; i < (size_t)(0.3 * kRate); ++i)
        {
            const double t = (double)i / kRate;
            phase += (45 + 75 * std::exp(-t * 35)) / kRate;
            kick.push_back(Sine(phase) * std::exp(-t * 11) * std::min(1.0, t / 0.002));
        }
        // Noise kept under the top octave, then shaped into each drum.
        LowPass dull(3000, 4, kRate);
        BandNoise body(1500, 0.9, kRate), buzz(2400, 0.7, kRate), ring(2800, 0.5, kRate);
        for (size_t i = 0; i < (size_t)(0.2 * kRate); ++i)
        {
            const double t = (double)i / kRate;
            const double n = 2 * dull(rnd.Signed());
            snare.push_back(std::exp(-t * 22) * std::min(1.0, t / 0.002) *
                            (0.5 * body(n) + 0.3 * buzz(n) + 0.4 * Sine(185 * t)));
        }
        for (size_t i = 0; i < (size_t)(0.06 * kRate); ++i)
        {
            const double t = (double)i / kRate;
            hat.push_back(std::exp(-t * 70) * std::min(1.0, t / 0.002) * 0.5 *
                          ring(2 * dull(rnd.Signed())));
        }
        // Each ends in silence.
        for (auto* d : {&kick, &snare, &hat})
            for (size_t i = 0; i < 32 && i < d->size(); ++i)
                (*d)[d->size() - 1 - i] *= (double)i / 32;
    }
};

struct Piece
{
    std::string file, path;
    std::vector<Chord> chords;
    std::vector<Note> melody;
    std::string bass, drums;
    Voice lead;
    int meter, bars, gain, cycles;
    double beatSamples;
    size_t length;
};

// Lays the piece round its loop and writes it; the reason it failed, or "".
std::string Synthesize(const Piece& p)
{
    const double beatSamples = p.beatSamples;
    const size_t length = p.length, steps = (size_t)p.meter * 2;
    const int meter = p.meter, bars = p.bars;
    const std::vector<Chord>& chords = p.chords;
    const std::string &bass = p.bass, &drums = p.drums;
    auto at = [&](double beat) { return (size_t)std::lround(beat * beatSamples) % length; };
    std::vector<double> s(length, 0.0);
    Notes notes(s);

    // The melody, once or more round the loop.
    double b = 0;
    for (int c = 0; c < p.cycles; ++c)
        for (const Note& n : p.melody)
        {
            if (n.midi >= 0)
                notes.Play(at(b), (size_t)(n.beats * beatSamples * 0.92), Hz(n.midi), p.lead, 0.5);
            b += n.beats;
        }

    // The chords, the bass and the drums, bar by bar.
    static const Kit s_kit;
    const size_t half = (size_t)(beatSamples / 2);
    for (int bar = 0; bar < bars; ++bar)
    {
        const Chord& ch = chords[(size_t)bar % chords.size()];
        const double start = (double)bar * meter;
        const bool broken = bar >= (int)chords.size();
        if (!broken)
            for (int st : ch.steps)
                notes.Play(at(start), (size_t)(meter * beatSamples), Hz(60 + (ch.root + st) % 12),
                           kPad, 0.12);
        for (size_t k = 0; k < steps; ++k)
        {
            const size_t pos = at(start + k * 0.5);
            if (broken)
            {
                static const int kOrder[] = {0, 1, 2, 1};
                const int st = ch.steps[(size_t)kOrder[k % 4] % ch.steps.size()];
                notes.Play(pos, half, Hz(60 + (ch.root + st) % 12), kPluck, 0.1);
            }
            if (!bass.empty() && bass[k] != '.')
            {
                const int st = bass[k] == 'F' ? 7 : bass[k] == 'T' ? ch.steps[1] : 0;
                const int oct = bass[k] == 'O' ? 12 : 0;
                notes.Play(pos, half * 2, Hz(36 + ch.root + st + oct), kBass, 0.35);
            }
            const char d = drums.empty() ? '.' : drums[k];
            if (d == 'k' || d == 'K')
                Notes::Mix(s, pos, s_kit.kick, 0.55);
            if (d == 's' || d == 'S')
                Notes::Mix(s, pos, s_kit.snare, 0.3);
            if (d == 'h' || d == 'K' || d == 'S')
                Notes::Mix(s, pos, s_kit.hat, 0.25);
        }
    }
    std::string err;
    Random serial(p.path);
    if (!WriteSound(p.file, Normalise(s, p.gain), (uint32_t)serial.Next(), err, 0.0f, kRate))
        return p.path + ": " + err;
    return "";
}

} // namespace

bool RenderScore(const Record& r, Context& ctx, std::string& err)
{
    std::string path;
    int tempo = 0, meter = 0, repeat = 0, gain = 0;
    if (!RecordPath(r, true, &path, err) || !r.Int("tempo", 100, 30, 240, &tempo, err) ||
        !r.Int("meter", 4, 2, 12, &meter, err) || !r.Int("repeat", 2, 1, 16, &repeat, err) ||
        !r.Int("gain", 50, 1, 100, &gain, err))
        return false;
    Voice lead = kFlute;
    const std::string leadName = r.Str("lead", "flute");
    if (!ParseVoice(leadName, &lead))
    {
        err = "lead=" + leadName + " is not flute, bell, pluck, brass or organ";
        return false;
    }
    std::vector<Chord> chords;
    for (const std::string& w : Words(r.Str("chords")))
    {
        Chord c;
        if (!ParseChord(w, &c))
        {
            err = "chords: '" + w + "' is no chord";
            return false;
        }
        chords.push_back(c);
    }
    std::vector<Note> melody;
    double melodyBeats = 0;
    for (const std::string& w : Words(r.Str("melody")))
    {
        Note n;
        if (!ParseNote(w, &n))
        {
            err = "melody: '" + w + "' is no NOTE:BEATS";
            return false;
        }
        melody.push_back(n);
        melodyBeats += n.beats;
    }
    const std::string bass = r.Str("bass", ""), drums = r.Str("drums", "");
    const size_t steps = (size_t)meter * 2;
    if (chords.empty() || melody.empty())
    {
        err = "a score needs chords= and melody=";
        return false;
    }
    if ((!bass.empty() && bass.size() != steps) || (!drums.empty() && drums.size() != steps))
    {
        err = "bass= and drums= take two steps a beat: " + std::to_string(steps) + " a bar";
        return false;
    }
    const int bars = (int)chords.size() * repeat;
    const double beats = (double)bars * meter;
    const double cycles = beats / melodyBeats;
    if (std::fabs(cycles - std::round(cycles)) > 1e-9)
    {
        err = "the melody's " + std::to_string(melodyBeats) +
              " beats do not fill the piece's bars a whole number of times";
        return false;
    }
    const double beatSamples = 60.0 * kRate / tempo;
    const size_t length = (size_t)std::lround(beats * beatSamples);
    if (length < (size_t)60 * kRate)
    {
        err = "a piece runs at least a minute; this one " + std::to_string(length * 1000 / kRate) +
              " ms";
        return false;
    }
    std::string file;
    if (!ctx.Claim(path, &file, err))
        return false;
    Piece piece{file,
                path,
                chords,
                melody,
                bass,
                drums,
                lead,
                meter,
                bars,
                gain,
                (int)std::lround(cycles),
                beatSamples,
                length};
    ctx.Defer([piece] { return Synthesize(piece); });
    return true;
}

} // namespace datagen
