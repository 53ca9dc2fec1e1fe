// PNG files of 32-bit pictures (bytes red, green, blue, alpha), for pictures
// kept by the device and for tests.
#pragma once

#include <cstdint>
#include <vector>

// Writes width x height pixels, rows pitch bytes apart. False on any failure.
bool DDraw_WritePng(const char* path, const uint8_t* pixels, int width, int height, int pitch);

// Reads a PNG of any colour type into red, green, blue, alpha bytes (pitch width * 4).
bool DDraw_ReadPng(const char* path, std::vector<uint8_t>& pixels, int* width, int* height);
