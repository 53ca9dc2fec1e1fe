// tvtool data: sounds of the sample data set, mono 16-bit (44,100 Hz, the
// music pieces 22,050 Hz),
// made from the record alone and written as WAVE or as Ogg Vorbis (fixed
// quality and serial, with the "ORIGSIZE" comment the decoder sizes its
// output by).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{

class Record;
struct Context;

const int kSoundRate = 44100;

// music with tempo=BPM: a looping piece from the score in its record.
bool RenderScore(const Record& r, Context& ctx, std::string& err);

// How much of a partial at hz a sound at rate keeps: all of it well below a
// quarter of the rate, none from there on, so nothing reaches the top octave.
double KeepPartial(double hz, int rate = kSoundRate);

// A two-pole band pass (a state-variable filter), for noise: centre hz,
// damping (smaller is narrower).
class BandNoise
{
public:
    BandNoise(double hz, double damping, int rate = kSoundRate);
    double operator()(double in);

private:
    double m_low = 0, m_band = 0, m_f, m_q;
};

// Low passes of one pole each in a row, for noise: above hz each one takes
// 6 dB an octave more.
class LowPass
{
public:
    LowPass(double hz, int poles, int rate = kSoundRate);
    double operator()(double in);

private:
    double m_k;
    std::vector<double> m_state;
};

// Scales the samples so the loudest reaches percent of full scale.
std::vector<int16_t> Normalise(const std::vector<double>& s, int percent);

// Encodes; false when the encoder refuses.
bool EncodeOgg(const std::vector<int16_t>& samples, uint32_t serial, float quality,
               std::vector<unsigned char>* out, int rate = kSoundRate);

// Writes the samples (at rate Hz) as .wav or .ogg (at that Vorbis quality)
// by the file's extension; false with the reason.
bool WriteSound(const std::string& file, const std::vector<int16_t>& samples, uint32_t serial,
                std::string& err, float quality = 0.4f, int rate = kSoundRate);

} // namespace datagen
