// tvtool data: sounds of the sample data set, all 44,100 Hz mono 16-bit,
// made from the record alone and written as WAVE or as Ogg Vorbis (fixed
// quality and serial, with the "ORIGSIZE" comment the decoder sizes its
// output by).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{

const int kSoundRate = 44100;

// Scales the samples so the loudest reaches percent of full scale.
std::vector<int16_t> Normalise(const std::vector<double>& s, int percent);

// Encodes; false when the encoder refuses.
bool EncodeOgg(const std::vector<int16_t>& samples, uint32_t serial, float quality,
               std::vector<unsigned char>* out);

// Writes the samples as .wav or .ogg by the file's extension; false with the
// reason.
bool WriteSound(const std::string& file, const std::vector<int16_t>& samples, uint32_t serial,
                std::string& err);

} // namespace datagen
