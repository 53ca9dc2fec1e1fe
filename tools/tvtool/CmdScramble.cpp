// tvtool scramble: the letter form of the byte scrambler over whole files.
#include "tools/tvtool/TvArgs.h"

#include <string>
#include <vector>

#include "lib/VekEncrypt/VekEncrypt.h"

namespace
{

// Parses the input and output ("-", stdin and stdout, unless given) and reads the
// input: 0 or the exit status.
int Input(tvtool::Args& a, const char** in, const char** out, std::vector<unsigned char>& data)
{
    // Both names are optional, and a lone name is the input, so naming an output requires naming
    // the input too.
    if (!a.Parse(0, 2))
        return tvtool::kExitUsage;
    *in = a.Count() > 0 ? a[0] : "-";
    *out = a.Count() > 1 ? a[1] : "-";
    if (!tvtool::ReadInput(*in, data))
        return a.Fail("cannot read %s", *in);
    return tvtool::kExitOk;
}

int RunEnc(tvtool::Args& a)
{
    const char *in, *out;
    std::vector<unsigned char> data;
    if (int rc = Input(a, &in, &out, data))
        return rc;
    // Keeps the letter buffer's size within an int: twice 0x3FFFFFF0 plus 4 is 0x7FFFFFE4.
    if (data.size() > 0x3FFFFFF0)
        return a.Fail("%s: too large", in);
    std::string letters;
    if (data.empty())
    {
        // No data bytes: the letters of the check byte (0) alone.
        unsigned char zero = 0, y = 0;
        // Each byte becomes two letters, the high four bits picking from one table and the low
        // four from the other. A byte 0xA3 would take entry 10 of the high table and entry 3 of
        // the low one.
        vekEncryptSimpleBinary(&zero, &y, 1, 0);
        letters += g_aryVekEncryptHexKeyHigh[y >> 4];
        letters += g_aryVekEncryptHexKeyLow[y & 15];
    }
    else
    {
        // Two letters for each data byte, with four more places for the check byte's letters and
        // the terminator; 3 bytes of input get 10.
        std::vector<char> text(2 * data.size() + 4);
        if (!vekEncryptFromBuf(data.data(), (int)data.size(), text.data(), (int)text.size(), 0))
            return a.Fail("cannot scramble %s", in);
        letters = text.data();
    }
    letters += "\n";
    if (!tvtool::WriteOutput(out, letters.data(), letters.size()))
        return a.Fail("cannot write %s", out);
    return tvtool::kExitOk;
}

int RunDec(tvtool::Args& a)
{
    const char *in, *out;
    std::vector<unsigned char> data;
    if (int rc = Input(a, &in, &out, data))
        return rc;
    std::string text(data.begin(), data.end());
    // The decoder is given a C string, so an embedded null would silently cut the text short; it
    // is refused instead.
    if (text.find('\0') != std::string::npos || text.size() > 0x7FFFFFF0)
        return a.Fail("%s: not a scrambled text", in);
    // Half the letters is enough room, as two make one byte. The extra one keeps the buffer from
    // being empty when the input is.
    std::vector<unsigned char> bytes(text.size() / 2 + 1);
    int nLen = 0;
    if (!vekDecryptToBuf(text.c_str(), bytes.data(), (int)bytes.size(), &nLen, 0))
        return a.Fail("%s: not a scrambled text, or it was changed", in);
    // Writes the nLen bytes the decoder reports, not the whole buffer, which is larger.
    if (!tvtool::WriteOutput(out, bytes.data(), (size_t)nLen))
        return a.Fail("cannot write %s", out);
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("scramble enc", "[IN [OUT]]",
           "scramble a file into letters (IN and OUT default to - : stdin, stdout)", RunEnc);
TV_COMMAND("scramble dec", "[IN [OUT]]",
           "turn scrambled letters back into the file (exit 1 when changed)", RunDec);
