// Ogg Vorbis decoding from memory into one block of PCM samples.
#pragma once

#include "MacUtils/DSound/MacDSound.h"

// Result codes.
#define VEKOGG_OK 0
#define VEKOGG_ERR_STREAM 1 // no Ogg Vorbis stream, or a corrupt or missing header
#define VEKOGG_ERR_SIZE 4   // no usable "ORIGSIZE" comment, or no memory for the outputs

// What a result code means, for messages.
const char* VekOggErrorText(int result);

// Options.
#define VEKOGG_OPT_8BIT 0x1
// Rate threshold that never halves the rate.
#define VEKOGG_NEVER_HALVE 0xFFFFFFFFul

// Decodes a complete stream. The size of the output is the stream's
// "ORIGSIZE" comment (halved for 8-bit samples and for a halved rate); what
// the decoder does not fill is silence and what it gives beyond is cut. On
// success the caller owns *format and *samples (free both with free()); on
// failure the outputs are not touched and nothing stays allocated.
int VekDecodeOggFromMemToMem(const unsigned char* data, unsigned long size, WAVEFORMATEX** format,
                             unsigned char** samples, unsigned long* bytes,
                             unsigned long rateThreshold, unsigned long options);

// True when the bytes are one whole Ogg Vorbis stream that
// VekDecodeOggFromMemToMem takes: every page whole with its right checksum,
// in order from the first to the last, nothing after it; the three headers
// read and a usable "ORIGSIZE". The audio packets are not decoded.
bool VekOggIsWhole(const unsigned char* data, unsigned long size);

// The largest "ORIGSIZE" accepted (bytes of 16-bit PCM); larger values fail
// with VEKOGG_ERR_SIZE. 256 MiB unless changed.
void VekOggSetMaxOrigSize(unsigned long bytes);
unsigned long VekOggGetMaxOrigSize();
