// The one operation the information store and the character table need of the
// resource access: fetch an item's bytes by path. The archive layer's resource
// access object implements it; tests and tools implement it over memory.
#pragma once

class CVekRezSource
{
public:
    virtual ~CVekRezSource() {}

    // Finds the item pName (a path, or a pattern with "*" and "?").
    //  ppData: NULL asks for nothing to be read; pointing at NULL asks for a new
    //          buffer (malloc, freed by the caller with free); pointing at a
    //          buffer asks for it to be filled (pnSize must then be given).
    //  pnSize: on entry 0 .. size-1 limits the read, negative or larger asks for
    //          the whole item; on return the bytes handed out (or the item size).
    //  ppFoundName, pnFoundNameSize: optional name under which it was found.
    // True when the item exists and what was asked for was handed out. The
    // bytes carry no terminating zero.
    virtual bool Get(const char* pName, void** ppData, long* pnSize, char** ppFoundName,
                     int* pnFoundNameSize) = 0;
};
