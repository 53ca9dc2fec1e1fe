// Animation programs: the ANI item (a 32-byte header, then commands of ten
// 16-bit words, each with an optional list of sound names) read into a
// program of commands whose sounds are resolved once, at load.
#pragma once

#include "MacUtils/Mfc/Object.h"
#include "MacUtils/Win32/WinTypes.h"

#include <string>
#include <vector>

class CSound;
class CSoundMgr;
class CRezItm;

// Command flags.
#define ANICMDFLAG_FRAMEDELAY 0x1
#define ANICMDFLAG_SOUNDS 0x2
#define ANICMDFLAG_DIRSOUND 0x4
#define ANICMDFLAG_VISIBLESOUND 0x8

// Image actions.
#define ANIACTION_NONE 0
#define ANIACTION_NEXT 1
#define ANIACTION_PREV 2
#define ANIACTION_SET 3
#define ANIACTION_FIRST 4
#define ANIACTION_LAST 5
#define ANIACTION_ADD 6
#define ANIACTION_SUB 7

// Coordinate modes.
#define ANICOORD_NONE 0
#define ANICOORD_ADJUST 1
#define ANICOORD_MOVE 2
#define ANICOORD_SET 3

// States, compared as unsigned 16-bit values.
#define ANISTATE_NEXT 0
#define ANISTATE_IFIMAGE 1
#define ANISTATE_IFFIRST 2
#define ANISTATE_IFLAST 3
#define ANISTATE_IFSECOND 4
#define ANISTATE_IFBEFORELAST 5
#define ANISTATE_REPEAT 6
#define ANISTATE_LOOP 7
#define ANISTATE_RESTART 8
#define ANISTATE_END 9

// The ANI item's layout.
const unsigned long kAniHeaderSize = 32;
const unsigned long kAniCmdSize = 20;
const size_t kAniMaxSoundName = 127;

// A sound list's names: runs of bytes below 0x22 taken as signed (control
// characters, space, "!" and 0x80-0xFF) separate them; empty ones skipped.
std::vector<std::string> AniSplitSounds(const char* list, size_t length);

class CAniCmd : public CObject
{
public:
    CAniCmd();
    ~CAniCmd();

    // Reads the record and its sound list from the size bytes at record;
    // false when either runs past them or a sound name is too long. The
    // buffer is only read.
    BOOL Init(CSoundMgr* sounds, const unsigned char* record, unsigned long size);
    // Resolves the names of the list once; unknown names stay null entries.
    void InitSounds(CSoundMgr* sounds, const char* list, size_t length);
    void Term();

    // Bytes the command took in the item.
    unsigned long GetSizeOf() const { return kAniCmdSize + m_nListBytes; }
    int GetEstimatedTime() const;

    WORD GetFlags() const { return m_wFlags; }
    int GetAction() const { return m_nAction; }
    int GetState() const { return m_nState; }
    int GetCoord() const { return m_nCoord; }
    int GetImage() const { return m_nImage; }
    int GetDelay() const { return m_nDelay; }
    int GetUser() const { return m_nUser; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    WORD GetReserved() const { return m_wReserved; }
    BOOL IsFrameDelay() const { return (m_wFlags & ANICMDFLAG_FRAMEDELAY) != 0; }
    BOOL IsTimeDelay() const { return !IsFrameDelay(); }
    BOOL IsDirectionalSound() const { return (m_wFlags & ANICMDFLAG_DIRSOUND) != 0; }
    BOOL IsVisibleSound() const { return (m_wFlags & ANICMDFLAG_VISIBLESOUND) != 0; }
    int GetNumSounds() const { return m_nNumSounds; }
    CSound* GetSoundAt(int i) const { return i >= 0 && i < m_nNumSounds ? m_ppSounds[i] : nullptr; }

    // The pick's generator: seeded from the millisecond clock on first use
    // unless seeded before; 0 to 32767.
    static int GetRandomNumber();
    static void SeedRandom(DWORD seed);
    // Back to unseeded, as at the program's start.
    static void ClearRandomSeed();
    // Null without sounds; else one entry picked at random (may be null).
    CSound* GetSound() const;
    // Play the picked sound; it is returned (null when none was picked).
    CSound* PlaySound() const;
    CSound* PlayDirectionalSound(int x) const;

    // Entries of a removed sound (every entry for null) become null.
    void ForgetSound(CSound* sound);

protected:
    WORD m_wFlags;
    int m_nAction;
    int m_nState;
    int m_nCoord;
    int m_nImage;
    int m_nDelay;
    int m_nUser;
    int m_nX;
    int m_nY;
    WORD m_wReserved;
    int m_nNumSounds;
    CSound** m_ppSounds;
    unsigned long m_nListBytes;

    static DWORD s_lHold;
    static BOOL s_bSeeded;
};

class CAni : public CObject
{
public:
    CAni();
    ~CAni();

    // The item's bytes; false, with nothing kept, when the header, the name,
    // a command or a sound list is out of bounds, or it has no commands.
    BOOL Init(CSoundMgr* sounds, const unsigned char* data, unsigned long size, DWORD flags);
    // A loose file.
    BOOL Init(CSoundMgr* sounds, const char* path, DWORD flags);
    // An archive item of type ANI.
    BOOL Init(CSoundMgr* sounds, CRezItm* item, DWORD flags);
    void Term();

    CAniCmd* GetCommand(int index) const
    {
        return index >= 0 && index < (int)m_aCommands.size() ? m_aCommands[index] : nullptr;
    }
    int GetNumCommands() const { return (int)m_aCommands.size(); }
    // The item's own name, or null.
    const char* GetName() const { return m_pName; }
    DWORD GetFlags() const { return m_dwFlags; }
    float GetTimeDelayAdjust() const { return m_fTimeDelayAdjust; }
    void SetTimeDelayAdjust(float factor) { m_fTimeDelayAdjust = factor; }
    int GetEstimatedTime() const { return m_nEstimatedTime; }

    void ForgetSound(CSound* sound);

protected:
    DWORD m_dwFlags;
    std::vector<CAniCmd*> m_aCommands;
    char* m_pName;
    float m_fTimeDelayAdjust;
    int m_nEstimatedTime;
};
