// tvtool scramble: the letter form of the byte scrambler over whole files.
#include "tools/tvtool/TvTool.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/VekEncrypt/VekEncrypt.h"

static bool ReadAll(const char* pPath, std::string& out)
{
    FILE* f = (!pPath || !std::strcmp(pPath, "-")) ? stdin : std::fopen(pPath, "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.append(buf, n);
    bool bOk = !std::ferror(f);
    if (f != stdin)
        std::fclose(f);
    return bOk;
}

static bool WriteAll(const char* pPath, const void* p, size_t n)
{
    FILE* f = (!pPath || !std::strcmp(pPath, "-")) ? stdout : std::fopen(pPath, "wb");
    if (!f)
        return false;
    bool bOk = std::fwrite(p, 1, n, f) == n;
    if (f != stdout)
        bOk = std::fclose(f) == 0 && bOk;
    else
        bOk = std::fflush(f) == 0 && bOk;
    return bOk;
}

static int RunScramble(int argc, char** argv)
{
    if (argc < 2 || argc > 4)
        return tvtool::Usage("scramble");
    const char* pIn = argc > 2 ? argv[2] : nullptr;
    const char* pOut = argc > 3 ? argv[3] : nullptr;
    std::string in;
    if (!ReadAll(pIn, in))
    {
        std::fprintf(stderr, "scramble: cannot read %s\n", pIn ? pIn : "stdin");
        return 1;
    }

    if (!std::strcmp(argv[1], "enc"))
    {
        if (in.size() > 0x3FFFFFF0)
        {
            std::fprintf(stderr, "scramble: input too large\n");
            return 1;
        }
        std::string letters;
        if (in.empty())
        {
            // No data bytes: the letters of the check byte (0) alone.
            unsigned char zero = 0, y = 0;
            vekEncryptSimpleBinary(&zero, &y, 1, 0);
            letters += g_aryVekEncryptHexKeyHigh[y >> 4];
            letters += g_aryVekEncryptHexKeyLow[y & 15];
        }
        else
        {
            std::vector<char> out(2 * in.size() + 4);
            if (!vekEncryptFromBuf(reinterpret_cast<const unsigned char*>(in.data()),
                                   (int)in.size(), out.data(), (int)out.size(), 0))
            {
                std::fprintf(stderr, "scramble: cannot scramble the input\n");
                return 1;
            }
            letters = out.data();
        }
        letters += "\n";
        if (!WriteAll(pOut, letters.data(), letters.size()))
        {
            std::fprintf(stderr, "scramble: cannot write %s\n", pOut ? pOut : "stdout");
            return 1;
        }
        return 0;
    }

    if (!std::strcmp(argv[1], "dec"))
    {
        if (in.find('\0') != std::string::npos || in.size() > 0x7FFFFFF0)
        {
            std::fprintf(stderr, "scramble: not a scrambled text\n");
            return 1;
        }
        std::vector<unsigned char> out(in.size() / 2 + 1);
        int nLen = 0;
        if (!vekDecryptToBuf(in.c_str(), out.data(), (int)out.size(), &nLen, 0))
        {
            std::fprintf(stderr, "scramble: not a scrambled text, or it was changed\n");
            return 1;
        }
        if (!WriteAll(pOut, out.data(), (size_t)nLen))
        {
            std::fprintf(stderr, "scramble: cannot write %s\n", pOut ? pOut : "stdout");
            return 1;
        }
        return 0;
    }
    return tvtool::Usage("scramble");
}

TV_COMMAND(scramble,
           "scramble enc|dec [IN [OUT]]  scramble a file into letters, or back (stdin/stdout by "
           "default or \"-\")",
           RunScramble);
