/*
 * Packs a folder into one archive in three passes over an in-memory tree: Scan collects names and
 * sizes, Layout gives each block and file its position, Emit writes them out. Emit never seeks, so
 * its order and record sizes must match Layout's exactly. The header is written first but filled
 * in only after Layout, as it holds the root block's position and the end of the archive.
 */
#include "kel32/libs/rezmgr/RezWriter.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "MacUtils/Mfc/FileFind.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatBytes.h"

namespace
{

// PackEntry owns a PackDir, which in turn holds PackEntry values, so one of the two has to be
// declared ahead.
struct PackDir;

struct PackEntry
{
    bool bDir = false;
    std::string sName; // upper case, without extension
    uint32_t nType = 0;
    std::string sSource;
    uint32_t nSize = 0;
    // Absolute offset in the archive, set by Layout for files only; a folder's position is its
    // PackDir's nBlockPos.
    uint32_t nPos = 0;
    std::unique_ptr<PackDir> pDir;
};

struct PackDir
{
    std::vector<PackEntry> entries;
    uint32_t nBlockPos = 0;
    uint32_t nBlockSize = 0;
};

struct PackState
{
    std::string sError;
    // Both maxima count the terminating zero, so they start at 1, the length of an empty name.
    uint32_t nMaxDirName = 1;
    uint32_t nMaxItemName = 1;
};

bool IsNameChar(unsigned char c)
{
    // 0x20 to 0x2E runs from space to the dot and stops just before '/'. Colon, backslash and
    // underscore also fall outside the ranges.
    return (c >= 0x20 && c <= 0x2E) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

bool AllNameChars(const std::string& s)
{
    for (unsigned char c : s)
        if (!IsNameChar(c))
            return false;
    return true;
}

std::string Upper(std::string s)
{
    // toupper is undefined for negative values, hence the cast for bytes of 0x80 and above.
    for (char& c : s)
        c = (char)std::toupper((unsigned char)c);
    return s;
}

bool Scan(const std::string& sFolder, PackDir& dir, int nDepth, PackState& st)
{
    if (nDepth >= CRezDir::kMaxDepth - 1)
    {
        st.sError = "folder nested too deep: " + sFolder;
        return false;
    }
    CFileFind ff;
    if (!ff.FindFile((sFolder + "*.*").c_str()))
        return true; // empty folder
    // Folders and files are checked apart, so a folder DATA and a file DATA without extension may
    // sit side by side.
    std::set<std::string> dirNames;
    std::set<std::pair<std::string, uint32_t>> itemNames;
    while (ff.FindNextFile())
    {
        char szEntry[CFileFind::kMaxName + 1];
        std::string sEntry = ff.GetFileName(szEntry);
        std::string sPath = sFolder + sEntry;
        PackEntry e;
        e.sSource = sPath;
        if (ff.IsDirectory())
        {
            e.bDir = true;
            e.sName = Upper(sEntry);
            if (!AllNameChars(e.sName))
            {
                st.sError = "folder name the reader cannot reach: " + sPath;
                return false;
            }
            if (!dirNames.insert(e.sName).second)
            {
                st.sError = "two folders differ only in case: " + sPath;
                return false;
            }
            // The zero counts too: MAPS raises the maximum to 5.
            if (e.sName.size() + 1 > st.nMaxDirName)
                st.nMaxDirName = (uint32_t)e.sName.size() + 1;
            e.pDir.reset(new PackDir);
            // The slash is required: Scan appends both the search pattern and the entry names
            // directly to the path it is given.
            if (!Scan(sPath + "/", *e.pDir, nDepth + 1, st))
                return false;
            dir.entries.push_back(std::move(e));
            continue;
        }
        // Only the last dot splits: level.01.dat becomes name LEVEL.01 with extension DAT. A name
        // such as .cfg leaves an empty item name and is refused below.
        size_t nDot = sEntry.rfind('.');
        std::string sName = Upper(nDot == std::string::npos ? sEntry : sEntry.substr(0, nDot));
        std::string sExt =
            Upper(nDot == std::string::npos ? std::string() : sEntry.substr(nDot + 1));
        if (sName.empty() || !AllNameChars(sName) || !AllNameChars(sExt) ||
            sName.size() > CRezDir::kMaxName)
        {
            st.sError = "file name the reader cannot reach: " + sPath;
            return false;
        }
        if (sExt.size() > 4)
        {
            st.sError = "extension longer than four characters: " + sPath;
            return false;
        }
        e.sName = sName;
        e.nType = CRezMgr::StrToType(sExt.c_str());
        // The key is name plus type, so A.TXT and A.DAT can coexist while a.txt and A.TXT collide.
        if (!itemNames.insert({sName, e.nType}).second)
        {
            st.sError = "two files differ only in case: " + sPath;
            return false;
        }
        uint64_t nLength = ff.GetLength();
        if (nLength > 0xFFFFFFFFull)
        {
            st.sError = "file larger than 4 GB: " + sPath;
            return false;
        }
        e.nSize = (uint32_t)nLength;
        if (sName.size() + 1 > st.nMaxItemName)
            st.nMaxItemName = (uint32_t)sName.size() + 1;
        dir.entries.push_back(std::move(e));
    }
    return true;
}

// Block, then the items' data, then each sub-directory, all in entry order.
bool Layout(PackDir& dir, uint64_t& nPos)
{
    uint64_t nBlock = 0;
    // Must equal the bytes Emit appends: four words, name and zero for a folder; seven words,
    // name, zero and an empty description for a file. Folder MAPS takes 21 bytes and file A takes
    // 31.
    for (const PackEntry& e : dir.entries)
        nBlock += e.bDir ? 16 + e.sName.size() + 1 : 28 + e.sName.size() + 1 + 1;
    dir.nBlockSize = (uint32_t)nBlock;
    // With those two entries in the root and A holding 10 bytes, the block starts at 168, A's data
    // at 220 and the block of MAPS at 230.
    dir.nBlockPos = nBlock ? (uint32_t)nPos : 0;
    nPos += nBlock;
    for (PackEntry& e : dir.entries)
    {
        if (!e.bDir)
        {
            e.nPos = (uint32_t)nPos;
            nPos += e.nSize;
        }
        // nPos has 64 bits, so the sum passes the limit instead of wrapping, and is caught before
        // the next position is cut to 32 bits.
        if (nPos > 0xFFFFFFFFull)
            return false;
    }
    // A separate loop, so that all file data of this folder comes before the first sub-folder's
    // block.
    for (PackEntry& e : dir.entries)
    {
        if (e.bDir && !Layout(*e.pDir, nPos))
            return false;
    }
    return nPos <= 0xFFFFFFFFull;
}

bool Emit(const PackDir& dir, FILE* f, std::string& sError)
{
    std::vector<uint8_t> block;
    for (const PackEntry& e : dir.entries)
    {
        if (e.bDir)
        {
            // The first word tells the reader the record kind: 1 for a folder, 0 for an item.
            plat::AppendLe32(block, 1);
            plat::AppendLe32(block, e.pDir->nBlockPos);
            plat::AppendLe32(block, e.pDir->nBlockSize);
            plat::AppendLe32(block, 0);
            block.insert(block.end(), e.sName.begin(), e.sName.end());
            block.push_back(0);
        }
        else
        {
            plat::AppendLe32(block, 0);
            plat::AppendLe32(block, e.nPos);
            plat::AppendLe32(block, e.nSize);
            plat::AppendLe32(block, 0); // time
            plat::AppendLe32(block, 0); // id
            plat::AppendLe32(block, e.nType);
            plat::AppendLe32(block, 0); // keys
            block.insert(block.end(), e.sName.begin(), e.sName.end());
            block.push_back(0);
            block.push_back(0); // description
        }
    }
    if (!block.empty() && std::fwrite(block.data(), 1, block.size(), f) != block.size())
    {
        sError = "cannot write";
        return false;
    }
    std::vector<uint8_t> buf(1 << 16);
    for (const PackEntry& e : dir.entries)
    {
        if (e.bDir)
            continue;
        FILE* in = std::fopen(e.sSource.c_str(), "rb");
        if (!in)
        {
            sError = "cannot read " + e.sSource;
            return false;
        }
        uint32_t nLeft = e.nSize;
        // An empty file skips the loop; one of 100000 bytes goes in chunks of 65536 and 34464.
        while (nLeft > 0)
        {
            size_t nChunk = nLeft < buf.size() ? nLeft : buf.size();
            // A short read means the file shrank after Scan. Its size and all later positions are
            // already fixed in the written blocks, so packing has to stop.
            if (std::fread(buf.data(), 1, nChunk, in) != nChunk ||
                std::fwrite(buf.data(), 1, nChunk, f) != nChunk)
            {
                std::fclose(in);
                sError = "file changed or cannot be read: " + e.sSource;
                return false;
            }
            nLeft -= (uint32_t)nChunk;
        }
        // One more readable byte means the file grew after Scan, and the recorded size no longer
        // fits it.
        bool bLonger = std::fgetc(in) != EOF;
        std::fclose(in);
        if (bLonger)
        {
            sError = "file changed while packing: " + e.sSource;
            return false;
        }
    }
    for (const PackEntry& e : dir.entries)
    {
        if (e.bDir && !Emit(*e.pDir, f, sError))
            return false;
    }
    return true;
}

} // namespace

bool Rez_PackFolder(const char* pFolder, const char* pOut, std::string& sError)
{
    sError.clear();
    if (!pFolder || !pOut || !CRezMgr::IsDirectory(pFolder))
    {
        sError = "not a folder";
        return false;
    }
    std::string sFolder = pFolder;
    if (sFolder.back() != '/')
        sFolder += '/';
    PackState st;
    PackDir root;
    if (!Scan(sFolder, root, 0, st))
    {
        sError = st.sError;
        return false;
    }
    // Positions count from the start of the archive, so the first block follows the header.
    uint64_t nEnd = REZ_HEADER_SIZE;
    if (!Layout(root, nEnd))
    {
        sError = "archive larger than 4 GB";
        return false;
    }
    // Layout gives an empty folder position 0; for the root that would point into the header, so
    // it is moved to the first byte after it.
    if (root.nBlockSize == 0)
        root.nBlockPos = REZ_HEADER_SIZE;

    uint8_t hdr[REZ_HEADER_SIZE];
    std::memset(hdr, 0, sizeof(hdr));
    // Bytes 0, 63 and 126 with version 1 are the marks behind bMagicOk. The fields from 127 on are
    // not aligned to four bytes, so they are stored through SetLe32.
    hdr[0] = 13;
    hdr[63] = 10;
    std::memset(hdr + 64, ' ', REZ_TITLE_LEN);
    hdr[126] = 26;
    plat::SetLe32(hdr + 127, REZ_VERSION);
    plat::SetLe32(hdr + 131, root.nBlockPos);
    plat::SetLe32(hdr + 135, root.nBlockSize);
    plat::SetLe32(hdr + 143, (uint32_t)nEnd);
    plat::SetLe32(hdr + 155, st.nMaxDirName);
    plat::SetLe32(hdr + 159, st.nMaxItemName);
    hdr[167] = 1;

    // Opened only after Scan and Layout succeed, so a refused folder leaves an existing output
    // file untouched.
    FILE* f = std::fopen(pOut, "wb");
    if (!f)
    {
        sError = std::string("cannot create ") + pOut;
        return false;
    }
    bool bOk = std::fwrite(hdr, 1, sizeof(hdr), f) == sizeof(hdr);
    if (!bOk)
        sError = "cannot write";
    bOk = bOk && Emit(root, f, sError);
    // fclose flushes the last buffered bytes, so a full disk may show up only here. It runs even
    // after a failure, and the bOk test keeps the earlier reason in sError.
    if (std::fclose(f) != 0 && bOk)
    {
        bOk = false;
        sError = "cannot write";
    }
    if (!bOk)
        std::remove(pOut);
    return bOk;
}
