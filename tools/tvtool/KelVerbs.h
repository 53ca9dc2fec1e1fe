// tvtool kel: what the scenes' script verbs share.
#pragma once

#include <cstdlib>
#include <string>

namespace tvtool
{

// A verb refused: its usage into *pError when one is asked for; false.
inline bool Refuse(std::string* pError, const char* pUsage)
{
    if (pError)
        *pError = pUsage;
    return false;
}

// True when s is a whole decimal number from lo to hi; *pValue is set either way.
inline bool VerbNumber(const std::string& s, long lo, long hi, long* pValue)
{
    char* end = nullptr;
    *pValue = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && !*end && *pValue >= lo && *pValue <= hi;
}

} // namespace tvtool
