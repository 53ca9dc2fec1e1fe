/*
 * Reads animation programs from memory, a loose file or an archive item; the latter two end in the
 * memory form of CAni::Init. That form reads the header and name, then lets each CAniCmd decode
 * its own record and sound list, and moves on by the size the command reports. A CAni owns its
 * commands, and a command owns its array of sound pointers but not the sounds. The random pick
 * among sounds uses one generator state shared by all commands.
 */
#include "kel32/Ani.h"

#include "MacUtils/Win32/Win32.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatBytes.h"
#include "platform/PlatFile.h"

#include <cstring>

namespace
{

const uint32_t kTypeAni = 0x414E49;
// Bigger files are no animation programs.
const size_t kMaxFileBytes = 16u << 20;

bool IsSeparator(char c)
{
    // The cast keeps 0x80-0xFF negative, and so separators, even where plain char is unsigned.
    return (signed char)c < 0x22;
}

int Word(const unsigned char* record, int i)
{
    // Sign-extends the word: the bytes FE FF give -2, so positions and steps can be negative.
    return (int16_t)plat::GetLe16(record + 2 * i);
}

} // namespace

std::vector<std::string> AniSplitSounds(const char* list, size_t length)
{
    std::vector<std::string> names;
    size_t i = 0;
    while (i < length)
    {
        // Both inner loops test the length first, so the list needs no closing zero. "a.wav
        // b.wav" gives two names, and trailing separators give none.
        while (i < length && IsSeparator(list[i]))
            ++i;
        size_t start = i;
        while (i < length && !IsSeparator(list[i]))
            ++i;
        if (i > start)
            names.emplace_back(list + start, i - start);
    }
    return names;
}

// ---------------------------------------------------------------------------
// Commands

DWORD CAniCmd::s_lHold = 0;
BOOL CAniCmd::s_bSeeded = FALSE;

CAniCmd::CAniCmd()
    : m_wFlags(0), m_nAction(0), m_nState(0xFFFF), m_nCoord(0), m_nImage(0), m_nDelay(0),
      m_nUser(0), m_nX(0), m_nY(0), m_wReserved(0), m_nNumSounds(0), m_ppSounds(nullptr),
      m_nListBytes(0)
{
}

CAniCmd::~CAniCmd()
{
    Term();
}

BOOL CAniCmd::Init(CSoundMgr* sounds, const unsigned char* record, unsigned long size)
{
    // Frees the old sound array first, so a command can be read again.
    Term();
    if (!record || size < kAniCmdSize)
        return FALSE;
    m_wFlags = plat::GetLe16(record);
    m_nAction = Word(record, 1);
    m_nState = Word(record, 2);
    m_nCoord = Word(record, 3);
    m_nImage = Word(record, 4);
    m_nDelay = Word(record, 5);
    m_nUser = Word(record, 6);
    m_nX = Word(record, 7);
    m_nY = Word(record, 8);
    m_wReserved = plat::GetLe16(record + 18);
    m_nListBytes = 0;
    if (!(m_wFlags & ANICMDFLAG_SOUNDS))
        return TRUE;
    const char* list = (const char*)record + kAniCmdSize;
    // The search stays within the bytes left; a list without its closing zero fails the command.
    const void* end = std::memchr(list, 0, size - kAniCmdSize);
    if (!end)
        return FALSE;
    size_t length = (size_t)((const char*)end - list);
    // Lengths are checked before any sound is looked up, so a refused list leaves no sound array
    // behind.
    for (const std::string& name : AniSplitSounds(list, length))
        if (name.size() > kAniMaxSoundName)
            return FALSE;
    // Counts the closing zero, because GetSizeOf must reach the next record: the list "a b" takes
    // 4 bytes, so the command takes 24. It is set even when no sound manager is given.
    m_nListBytes = (unsigned long)length + 1;
    InitSounds(sounds, list, length);
    return TRUE;
}

void CAniCmd::InitSounds(CSoundMgr* sounds, const char* list, size_t length)
{
    if (!sounds || !list)
        return;
    std::vector<std::string> names = AniSplitSounds(list, length);
    if (names.empty())
        return;
    delete[] m_ppSounds;
    m_nNumSounds = (int)names.size();
    m_ppSounds = new CSound*[names.size()];
    for (size_t i = 0; i < names.size(); ++i)
        m_ppSounds[i] = sounds->GetSound(names[i].c_str());
}

void CAniCmd::Term()
{
    // Frees only the array; the sounds are not deleted here.
    delete[] m_ppSounds;
    m_ppSounds = nullptr;
    m_nNumSounds = 0;
    m_nState = 0xFFFF;
}

int CAniCmd::GetEstimatedTime() const
{
    // A delay of 0 or less counts as one frame of 22. A frame delay of 3 gives 66, while a time
    // delay of 100 stays 100.
    if (m_nDelay < 1)
        return 22;
    return IsFrameDelay() ? m_nDelay * 22 : m_nDelay;
}

int CAniCmd::GetRandomNumber()
{
    if (!s_bSeeded)
        SeedRandom(timeGetTime());
    // The state steps first, and its bits 16 to 30 are the result: seed 1 becomes 2745024 and
    // gives 41. The same seed repeats the same row of picks.
    s_lHold = s_lHold * 214013u + 2531011u;
    return (int)((s_lHold >> 16) & 0x7FFF);
}

void CAniCmd::SeedRandom(DWORD seed)
{
    s_lHold = seed;
    s_bSeeded = TRUE;
}

void CAniCmd::ClearRandomSeed()
{
    s_lHold = 0;
    s_bSeeded = FALSE;
}

CSound* CAniCmd::GetSound() const
{
    // Also keeps the remainder below from dividing by zero.
    if (m_nNumSounds <= 0)
        return nullptr;
    return m_ppSounds[GetRandomNumber() % m_nNumSounds];
}

CSound* CAniCmd::PlaySound() const
{
    CSound* sound = GetSound();
    if (sound)
        sound->Play();
    return sound;
}

CSound* CAniCmd::PlayDirectionalSound(int x) const
{
    CSound* sound = GetSound();
    if (sound)
        sound->PlayDirectional(x, 0, 0, 0);
    return sound;
}

void CAniCmd::ForgetSound(CSound* sound)
{
    // The slots stay and the count does not change, so a later pick may land on a null entry and
    // play nothing.
    for (int i = 0; i < m_nNumSounds; ++i)
        if (!sound || m_ppSounds[i] == sound)
            m_ppSounds[i] = nullptr;
}

// ---------------------------------------------------------------------------
// Programs

CAni::CAni() : m_dwFlags(0), m_pName(nullptr), m_fTimeDelayAdjust(1.0f), m_nEstimatedTime(0) {}

CAni::~CAni()
{
    Term();
}

BOOL CAni::Init(CSoundMgr* sounds, const unsigned char* data, unsigned long size, DWORD flags)
{
    Term();
    m_dwFlags = flags;
    m_fTimeDelayAdjust = 1.0f;
    m_nEstimatedTime = 0;
    if (!data || size < kAniHeaderSize)
        return FALSE;
    // The caller's flags are joined with those in the header.
    m_dwFlags |= plat::GetLe32(data + 8);
    int32_t count = (int32_t)plat::GetLe32(data + 12);
    int32_t nameLength = (int32_t)plat::GetLe32(data + 16);
    // The name length is compared with the bytes after the header, which cannot wrap because size
    // was checked above.
    if (count <= 0 || nameLength < 0 || (unsigned long)nameLength > size - kAniHeaderSize)
        return FALSE;
    if (nameLength > 0)
    {
        m_pName = new char[(size_t)nameLength + 2];
        std::memcpy(m_pName, data + kAniHeaderSize, (size_t)nameLength);
        m_pName[nameLength] = 0;
        m_pName[nameLength + 1] = 0;
    }
    unsigned long pos = kAniHeaderSize + (unsigned long)nameLength;
    // The count comes from the data, so the reservation is capped by what could fit: 200 bytes
    // reserve at most 10 commands, whatever the count says.
    m_aCommands.reserve((size_t)count < size / kAniCmdSize ? (size_t)count : size / kAniCmdSize);
    for (int32_t i = 0; i < count; ++i)
    {
        CAniCmd* cmd = new CAniCmd;
        if (!cmd->Init(sounds, data + pos, size - pos))
        {
            // Not yet in m_aCommands, so Term would not free it.
            delete cmd;
            Term();
            return FALSE;
        }
        m_aCommands.push_back(cmd);
        // Init accepted only bytes within the remaining size, so pos cannot pass size and the next
        // subtraction cannot wrap.
        pos += cmd->GetSizeOf();
        m_nEstimatedTime += cmd->GetEstimatedTime();
    }
    return TRUE;
}

BOOL CAni::Init(CSoundMgr* sounds, const char* path, DWORD flags)
{
    (void)flags;
    std::vector<unsigned char> data;
    // A failed read returns before the memory form clears anything, so a program already held
    // stays.
    if (!path || !plat::ReadWholeFile(path, &data, kMaxFileBytes))
        return FALSE;
    return Init(sounds, data.data(), (unsigned long)data.size(), 0);
}

BOOL CAni::Init(CSoundMgr* sounds, CRezItm* item, DWORD flags)
{
    (void)flags;
    if (!item || item->GetType() != kTypeAni)
        return FALSE;
    // An item that was loaded before stays loaded; one loaded here is released again, which is
    // possible because the commands and the name are copies.
    bool wasLoaded = item->IsLoaded();
    const unsigned char* data = (const unsigned char*)item->Load();
    if (!data)
        return FALSE;
    BOOL ok = Init(sounds, data, item->GetSize(), 0);
    if (!wasLoaded)
        item->UnLoad();
    return ok;
}

void CAni::Term()
{
    // The vector holds plain pointers, so the commands must be deleted before it is cleared.
    for (CAniCmd* cmd : m_aCommands)
        delete cmd;
    m_aCommands.clear();
    delete[] m_pName;
    m_pName = nullptr;
}

void CAni::ForgetSound(CSound* sound)
{
    for (CAniCmd* cmd : m_aCommands)
        cmd->ForgetSound(sound);
}
