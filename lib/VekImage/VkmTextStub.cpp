// Text commands until the font set is available: they fail.
#include "lib/VekImage/VkmProcessor.h"

bool CVkmProcessor::CmdText(const char*, int&, CxImage&, CVekText*, CVekRezSource*) { return false; }
bool CVkmProcessor::CmdTextAllImg(const char*, int&, CxImage&, CVekText*, CVekRezSource*) { return false; }
bool CVkmProcessor::CmdTextRaw(const char*, int&, CxImage&, CVekText*, CVekRezSource*) { return false; }
bool CVkmProcessor::CmdTextAllImgRaw(const char*, int&, CxImage&, CVekText*, CVekRezSource*) { return false; }
