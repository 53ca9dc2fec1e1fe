// The kit's decoders, one per format. Each fills `out` (through Init and the
// public accessors) from `len` bytes at `data`, or sets the picture's last
// error and returns false.
#pragma once

#include <cstddef>

class CVekPicture;

bool VekDecodePng(const unsigned char* data, size_t len, CVekPicture& out);
bool VekDecodeJpeg(const unsigned char* data, size_t len, CVekPicture& out);
bool VekDecodeJp2(const unsigned char* data, size_t len, CVekPicture& out);
bool VekDecodeTga(const unsigned char* data, size_t len, CVekPicture& out);
bool VekDecodePcx(const unsigned char* data, size_t len, CVekPicture& out);
