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
