// Encoding pictures: rows of red, green, blue, alpha bytes (top row first,
// alpha ignored) into the bytes of a baseline JPEG or a lossless JPEG 2000
// (JP2) file. False when the size is out of range or the encoder fails.
#pragma once

#include <cstdint>
#include <vector>

bool VekPicture_EncodeJpeg(const uint8_t* pRgba, int nWidth, int nHeight, int nPitch, int nQuality,
                           std::vector<uint8_t>& out);
bool VekPicture_EncodeJp2(const uint8_t* pRgba, int nWidth, int nHeight, int nPitch,
                          std::vector<uint8_t>& out);
