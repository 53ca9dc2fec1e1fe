// The records of the engine's object archive: each dynamic object's, its
// logic's, a sprite's and its animation player's.
#include "kel32/Ani.h"
#include "kel32/AniMgr.h"
#include "kel32/Archiver.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"

#include <cstring>
#include <new>

namespace
{

// Save and Load both pass this size for each name in the CDynamic record, and Load's buffers are
// made to it, so the sides have to change together.
const DWORD kNameField = 128;

// The order of the fields is the file format: ReadLocation reads them in the same order, and a
// change to one needs the same change to the other. The chain stops at the first write that fails.
BOOL WriteLocation(CArchiver* a, const CLocation& loc)
{
    return a->WriteInt(loc.m_nX) && a->WriteInt(loc.m_nY) && a->WriteRect(loc.m_rc) &&
           a->WriteInt(loc.m_nWidth) && a->WriteInt(loc.m_nHeight) && a->WriteDWord(loc.m_dwValid);
}

// A failed read can leave loc partly filled, which is why Load reads into local locations first.
BOOL ReadLocation(CArchiver* a, CLocation* loc)
{
    return a->ReadInt(&loc->m_nX) && a->ReadInt(&loc->m_nY) && a->ReadRect(&loc->m_rc) &&
           a->ReadInt(&loc->m_nWidth) && a->ReadInt(&loc->m_nHeight) &&
           a->ReadDWord(&loc->m_dwValid);
}

// The registered name of a collision logic, or empty.
std::string CollisionName(CKel* kel, CLogic* logic)
{
    // An empty result also covers a missing logic or manager. Load takes an empty collision name
    // as nothing to attach.
    CLogicMgr* logics = kel ? kel->GetLogicMgr() : nullptr;
    return logic && logics ? logics->GetLogicName(logic) : std::string();
}

} // namespace

// ---------------------------------------------------------------------------
// CDynamic

BOOL CDynamic::Archive(CArchiver* archiver, int step, DWORD flags, LONG extra)
{
    if (!archiver)
        return FALSE;
    BOOL ok = TRUE;
    switch (step)
    {
    // In each step the object's own part comes first, so the logic's handler sees a finished
    // record or freshly loaded members. CallLogicState fails only when there is no main logic;
    // what the handler returns is not looked at.
    case ARCHIVE_PRESAVE: ok = PreSave(archiver) && CallLogicState(LOGICSTATE_PRESAVE); break;
    case ARCHIVE_SAVE: ok = Save(archiver) && CallLogicState(LOGICSTATE_SAVE); break;
    case ARCHIVE_LOAD: ok = Load(archiver) && CallLogicState(LOGICSTATE_LOAD); break;
    case ARCHIVE_POSTLOAD: ok = PostLoad(archiver) && CallLogicState(LOGICSTATE_POSTLOAD); break;
    default: break;
    }
    if (!ok)
        return FALSE;
    // A step not listed above still reaches the logic, which passes it on to its user class. An
    // object without a main logic cannot be archived.
    return m_pLogic ? m_pLogic->Archive(archiver, step, flags, extra) : FALSE;
}

BOOL CDynamic::PreSave(CArchiver*)
{
    // A pointer means nothing in a later run, so the brand stands for the elevator, with 0 for
    // none. Save writes this field, so this step has to run before it.
    m_dwElevatorBrand = m_pElevator ? m_pElevator->GetBrand() : 0;
    return TRUE;
}

BOOL CDynamic::PostLoad(CArchiver*)
{
    CDynamicMgr* mgr = m_pKel ? m_pKel->GetDynamicMgr() : nullptr;
    // Kept apart from Load so that it can run once the elevator's own object exists, which the
    // lookup by brand depends on. Brand 0 or a missing manager gives no elevator.
    m_pElevator =
        m_dwElevatorBrand && mgr ? mgr->GetWorldDynamicFromBrand(m_dwElevatorBrand) : nullptr;
    return TRUE;
}

BOOL CDynamic::Save(CArchiver* a)
{
    if (!a)
        return FALSE;
    // Load unpacks these by position, so an entry's place is part of the format. Signed values
    // keep their bits through the casts: -1 is written as 0xFFFFFFFF and read back as -1.
    const DWORD words[20] = {
        (DWORD)m_nMoveState, m_dwHitType,         m_dwHitTypeFlags,    m_dwAttackTypeFlags,
        m_dwBumpTypeFlags,   (DWORD)m_nMoveResX,  (DWORD)m_nMoveResY,  m_dwReserved2,
        (DWORD)m_nStartX,    (DWORD)m_nStartY,    (DWORD)m_nStartZ,    m_dwReserved3,
        (DWORD)m_aValues[0], (DWORD)m_aValues[1], (DWORD)m_aValues[2], (DWORD)m_aValues[3],
        (DWORD)m_aValues[4], (DWORD)m_aValues[5], (DWORD)m_aValues[6], (DWORD)m_aValues[7]};
    if (!WriteLocation(a, m_EraseLoc) || !a->WriteName(m_strName.c_str(), kNameField))
        return FALSE;
    for (DWORD w : words)
        if (!a->WriteDWord(w))
            return FALSE;
    if (!a->WriteRect(m_rcBump) || !a->WriteRect(m_rcHit) || !a->WriteRect(m_rcAttack))
        return FALSE;
    // The reserved words are written as well, so that the record keeps its layout and they survive
    // a save and load.
    const DWORD motion[8] = {(DWORD)m_nSpeedX, (DWORD)m_nSpeedY, m_aReserved4[0], m_aReserved4[1],
                             m_aReserved4[2],  (DWORD)m_nDeltaY, m_aReserved5[0], m_aReserved5[1]};
    for (DWORD w : motion)
        if (!a->WriteDWord(w))
            return FALSE;
    // The position, z and brand are not in this record; ArchiveObjectHeader writes them. The
    // collision logics go out as registered names because their addresses hold for this run only.
    return a->WriteInt(m_nAdjX) && a->WriteInt(m_nAdjY) && WriteLocation(a, m_DrawLoc) &&
           a->WriteDWord(m_dwDrawFlags) && a->WriteDWord(m_dwBlinkTime) &&
           a->WriteInt(m_nBlinkPeriod) && a->WriteInt(m_nRleBlitType) &&
           a->WriteInt(m_nRleSfxValue) && a->WriteInt(m_bRleInfo) && a->WriteRect(m_rcClip) &&
           a->WriteDWord(m_dwID) && a->WriteDWord(m_dwFlags) && a->WriteDWord(m_dwElevatorBrand) &&
           a->WriteName(CollisionName(m_pKel, m_pHitLogic).c_str(), kNameField) &&
           a->WriteName(CollisionName(m_pKel, m_pAttackLogic).c_str(), kNameField) &&
           a->WriteName(CollisionName(m_pKel, m_pBumpLogic).c_str(), kNameField);
}

BOOL CDynamic::Load(CArchiver* a)
{
    if (!a)
        return FALSE;
    // Everything is read into locals before any member is assigned, so a read that fails part way
    // leaves the object as it was. Only the logic lookups at the end can fail after the members
    // have changed.
    CLocation erase, draw;
    char name[kNameField];
    DWORD words[20];
    RECT bump, hit, attack, clip;
    DWORD motion[8];
    int adjX, adjY, blinkPeriod, rleType, rleSfx, rleInfo;
    DWORD drawFlags, blinkTime, id, flags, elevator;
    char logics[3][kNameField];
    if (!ReadLocation(a, &erase) || !a->ReadName(name, kNameField))
        return FALSE;
    for (DWORD& w : words)
        if (!a->ReadDWord(&w))
            return FALSE;
    if (!a->ReadRect(&bump) || !a->ReadRect(&hit) || !a->ReadRect(&attack))
        return FALSE;
    for (DWORD& w : motion)
        if (!a->ReadDWord(&w))
            return FALSE;
    if (!(a->ReadInt(&adjX) && a->ReadInt(&adjY) && ReadLocation(a, &draw) &&
          a->ReadDWord(&drawFlags) && a->ReadDWord(&blinkTime) && a->ReadInt(&blinkPeriod) &&
          a->ReadInt(&rleType) && a->ReadInt(&rleSfx) && a->ReadInt(&rleInfo) &&
          a->ReadRect(&clip) && a->ReadDWord(&id) && a->ReadDWord(&flags) &&
          a->ReadDWord(&elevator) && a->ReadName(logics[0], kNameField) &&
          a->ReadName(logics[1], kNameField) && a->ReadName(logics[2], kNameField)))
        return FALSE;
    m_EraseLoc = erase;
    m_strName = name;
    m_nMoveState = (int)words[0];
    m_dwHitType = words[1];
    m_dwHitTypeFlags = words[2];
    m_dwAttackTypeFlags = words[3];
    m_dwBumpTypeFlags = words[4];
    m_nMoveResX = (int)words[5];
    m_nMoveResY = (int)words[6];
    m_dwReserved2 = words[7];
    m_nStartX = (int)words[8];
    m_nStartY = (int)words[9];
    m_nStartZ = (int)words[10];
    m_dwReserved3 = words[11];
    // Words 12 to 19 hold the eight values; health, m_aValues[5], comes from words[17].
    for (int i = 0; i < 8; ++i)
        m_aValues[i] = (LONG)words[12 + i];
    m_rcBump = bump;
    m_rcHit = hit;
    m_rcAttack = attack;
    m_nSpeedX = (int)motion[0];
    m_nSpeedY = (int)motion[1];
    m_aReserved4[0] = motion[2];
    m_aReserved4[1] = motion[3];
    m_aReserved4[2] = motion[4];
    m_nDeltaY = (int)motion[5];
    m_aReserved5[0] = motion[6];
    m_aReserved5[1] = motion[7];
    m_nAdjX = adjX;
    m_nAdjY = adjY;
    m_DrawLoc = draw;
    m_dwDrawFlags = drawFlags;
    m_dwBlinkTime = blinkTime;
    m_nBlinkPeriod = blinkPeriod;
    m_nRleBlitType = rleType;
    m_nRleSfxValue = rleSfx;
    // Run-length lookups are not archived: the flag only says one was set.
    m_bRleInfo = rleInfo && m_pRleClut ? TRUE : FALSE;
    m_rcClip = clip;
    m_dwID = id;
    ++s_nIdChanges;
    // The manager's own bookkeeping bits are not taken from the file.
    m_dwFlags = (flags & ~(DWORD)(OBJFLAG_REMOVE | OBJFLAG_ZCHANGED)) |
                (m_dwFlags & (OBJFLAG_REMOVE | OBJFLAG_ZCHANGED));
    // Still only a brand here; PostLoad turns it into the pointer.
    m_dwElevatorBrand = elevator;
    // An empty name leaves the slot untouched, so a logic the object already has stays. A name for
    // which the manager returns no logic fails the whole load.
    if (logics[0][0] && !SetHitLogic(logics[0]))
        return FALSE;
    if (logics[1][0] && !SetAttackLogic(logics[1]))
        return FALSE;
    if (logics[2][0] && !SetBumpLogic(logics[2]))
        return FALSE;
    return TRUE;
}

BOOL CDynamic::ArchiveObjectHeader(CArchiver* archiver, DWORD flags)
{
    if (!archiver || !m_pLogic)
        return FALSE;
    // A logic that never ran sets itself up first.
    if (m_pLogic->GetState() == LOGICSTATE_START)
        UpdateLogic();
    KelObjectHdr_struct h;
    // Fields not set below stay 0, such as dwCustom for an object that is not a custom sprite.
    std::memset(&h, 0, sizeof(h));
    h.dwID = m_dwID;
    h.dwBrand = m_dwBrand;
    h.dwType = (DWORD)GetType();
    if (h.dwType == KELTYPE_CUSTOMSPRITE)
        if (CCustomSprite* custom = dynamic_cast<CCustomSprite*>(this))
            h.dwCustom = custom->GetCustomNumber();
    // 0 stands for a logic without a user class.
    h.dwUserClass = m_pLogic->GetUserClass() ? m_pLogic->GetUserClass()->GetArchiveNumber() : 0;
    std::string name = CollisionName(m_pKel, m_pLogic);
    // At most one byte less than the field is copied, so the last byte stays 0 and a longer name
    // is cut but still terminated.
    std::strncpy(h.szLogic, name.c_str(), sizeof(h.szLogic) - 1);
    h.nX = GetX();
    h.nY = GetY();
    h.nZ = m_nZ;
    return h.Write(archiver);
}

// ---------------------------------------------------------------------------
// CLogic

BOOL CLogic::Archive(CArchiver* archiver, int step, DWORD flags, LONG extra)
{
    // The logic's own record comes first and the user class's part after it, in saving and loading
    // alike, so the two line up in the archive. A step the logic does not know goes straight to
    // the user class.
    if (!archiver)
        return FALSE;
    BOOL ok = TRUE;
    if (step == ARCHIVE_PRESAVE)
        ok = PreSave(archiver);
    else if (step == ARCHIVE_SAVE)
        ok = Save(archiver);
    else if (step == ARCHIVE_LOAD)
        ok = Load(archiver);
    else if (step == ARCHIVE_POSTLOAD)
        ok = PostLoad(archiver);
    if (!ok)
        return FALSE;
    if (m_pUserClass && !m_pUserClass->Archive(archiver, step, flags, extra))
        return FALSE;
    return TRUE;
}

BOOL CLogic::PreSave(CArchiver*)
{
    // Save writes this brand, so the presave step has to come before it; 0 means no linked object.
    m_dwLinkedBrand = m_pLinked ? m_pLinked->GetBrand() : 0;
    return TRUE;
}

BOOL CLogic::PostLoad(CArchiver*)
{
    // With brand 0 the function returns early and leaves m_pLinked as it is, unlike the elevator,
    // which is set to null.
    if (m_dwLinkedBrand == 0)
        return TRUE;
    CDynamicMgr* mgr = m_pKel ? m_pKel->GetDynamicMgr() : nullptr;
    m_pLinked = mgr ? mgr->GetWorldDynamicFromBrand(m_dwLinkedBrand) : nullptr;
    return TRUE;
}

BOOL CLogic::Save(CArchiver* a)
{
    if (!a || !a->WriteDWord(m_dwState) || !a->WriteDWord(m_dwTimeDelay) ||
        !a->WriteDWord(m_dwFrameDelay))
        return FALSE;
    for (LONG v : m_aData)
        if (!a->WriteLong(v))
            return FALSE;
    // The size goes before the bytes so that Load knows how much to read. A block of 12 bytes is
    // written as 12 and then the bytes; with no block a 0 is written and nothing follows.
    DWORD size = m_pUserData ? m_dwUserDataSize : 0;
    if (!a->WriteDWord(m_dwLinkedBrand) || !a->WriteDWord(size))
        return FALSE;
    return size == 0 || a->Write(m_pUserData, size);
}

BOOL CLogic::Load(CArchiver* a)
{
    // As in CDynamic::Load, the members are assigned only after the last read has succeeded.
    DWORD state, timeDelay, frameDelay, linked, size;
    LONG data[NUM_DATA];
    if (!a || !a->ReadDWord(&state) || !a->ReadDWord(&timeDelay) || !a->ReadDWord(&frameDelay))
        return FALSE;
    for (LONG& v : data)
        if (!a->ReadLong(&v))
            return FALSE;
    if (!a->ReadDWord(&linked) || !a->ReadDWord(&size))
        return FALSE;
    // The size can be no more than the archive still holds.
    if (size > a->GetRemaining())
        return FALSE;
    BYTE* block = nullptr;
    if (size != 0)
    {
        // The nothrow form makes a failed allocation end in FALSE like a failed read, instead of
        // an exception.
        block = new (std::nothrow) BYTE[size];
        if (!block || !a->Read(block, size))
        {
            // The logic does not own the block yet, so it has to be freed here; delete[] accepts
            // the null of a failed allocation.
            delete[] block;
            return FALSE;
        }
    }
    m_dwState = state;
    m_dwTimeDelay = timeDelay;
    m_dwFrameDelay = frameDelay;
    std::memcpy(m_aData, data, sizeof(m_aData));
    m_dwLinkedBrand = linked;
    // The old block is freed only now that the new one is complete. With size 0 the block is null,
    // so the logic ends up with no user data.
    delete[] m_pUserData;
    m_pUserData = block;
    m_dwUserDataSize = size;
    return TRUE;
}

// The logic keeps its own copy, and the caller keeps data. The old block is freed before the copy,
// so data must not point into it. Null data or a size of 0 just clears what was held.
void CLogic::SetUserData(const void* data, DWORD size)
{
    delete[] m_pUserData;
    m_pUserData = nullptr;
    m_dwUserDataSize = 0;
    if (!data || size == 0)
        return;
    m_pUserData = new BYTE[size];
    std::memcpy(m_pUserData, data, size);
    // Set last: if the allocation throws, the logic is left with no block and a size of 0, which
    // agree.
    m_dwUserDataSize = size;
}

// ---------------------------------------------------------------------------
// CSprite and its animation player

BOOL CSprite::Archive(CArchiver* archiver, int step, DWORD flags, LONG extra)
{
    // The order is animation player, sprite, then the base record, the same for saving and
    // loading. The sprite has no part of its own in the presave and postload steps.
    if (!archiver || !m_AniProg.Archive(archiver, step, flags, extra))
        return FALSE;
    if (step == ARCHIVE_SAVE && !Save(archiver))
        return FALSE;
    if (step == ARCHIVE_LOAD && !Load(archiver))
        return FALSE;
    // The base comes last because it calls the logic's handler, which on a load then finds the
    // image, sound and animation already set.
    return CDynamic::Archive(archiver, step, flags, extra);
}

BOOL CSprite::Save(CArchiver* a)
{
    if (!a)
        return FALSE;
    const char* sound = nullptr;
    if (m_pSound && m_pKel && m_pKel->GetSoundMgr())
        sound = m_pKel->GetSoundMgr()->GetSoundName(m_pSound);
    // The flag tells a sprite without an image from one that shows image m_nImageIndex, since the
    // index alone cannot say so. A missing set or sound is written as an empty name.
    return a->WriteInt(m_nSpare) && a->WriteInt(m_nImageIndex) && a->WriteInt(m_pImage ? 1 : 0) &&
           a->WriteName(m_pImageSet ? m_pImageSet->GetName() : "", 128) &&
           a->WriteName(sound ? sound : "", 128);
}

BOOL CSprite::Load(CArchiver* a)
{
    int spare, index, hasImage;
    char set[128], sound[128];
    if (!a || !a->ReadInt(&spare) || !a->ReadInt(&index) || !a->ReadInt(&hasImage) ||
        !a->ReadName(set, sizeof(set)) || !a->ReadName(sound, sizeof(sound)))
        return FALSE;
    m_nSpare = spare;
    m_nImageIndex = index;
    // Cleared before the lookup, so the sprite never keeps an image from the set it had before the
    // load.
    m_pImageSet = nullptr;
    m_pImage = nullptr;
    if (set[0] && m_pKel && m_pKel->GetImageMgr())
    {
        m_pImageSet = m_pKel->GetImageMgr()->GetImageSet(set);
        if (m_pImageSet && hasImage == 1)
            m_pImage = m_pImageSet->GetImage(index);
    }
    m_pSound = nullptr;
    if (sound[0] && m_pKel && m_pKel->GetSoundMgr())
        m_pSound = m_pKel->GetSoundMgr()->GetSound(sound);
    // A set or sound that could not be looked up does not fail the load; the sprite just goes
    // without it. Collision logics are stricter.
    return TRUE;
}

BOOL CAniProg::Archive(CArchiver* archiver, int step, DWORD, LONG)
{
    if (!archiver)
        return FALSE;
    if (step == ARCHIVE_SAVE)
        return Save(archiver);
    if (step == ARCHIVE_LOAD)
        return Load(archiver);
    // The presave and postload steps have nothing to do here, so they count as success.
    return TRUE;
}

BOOL CAniProg::Save(CArchiver* a)
{
    CString name;
    // The name stays empty without an animation or its manager, and Load then looks nothing up.
    if (m_pAni && m_pKel && m_pKel->GetAniMgr())
        name = m_pKel->GetAniMgr()->GetAniName(m_pAni);
    return a && a->WriteInt(m_nCmd) && a->WriteDWord(m_dwDelay) && a->WriteInt(m_bTimeDelay) &&
           a->WriteInt(m_bFinished) && a->WriteInt(m_bUserOnce) && a->WriteInt(m_nUser) &&
           a->WriteInt(m_nLastUser) && a->WriteFloat(m_fTimeDelayAdjust) && a->WriteName(name, 128);
}

BOOL CAniProg::Load(CArchiver* a)
{
    int cmd, timeDelay, finished, userOnce, user, lastUser;
    DWORD delay;
    float adjust;
    char name[128];
    if (!a || !a->ReadInt(&cmd) || !a->ReadDWord(&delay) || !a->ReadInt(&timeDelay) ||
        !a->ReadInt(&finished) || !a->ReadInt(&userOnce) || !a->ReadInt(&user) ||
        !a->ReadInt(&lastUser) || !a->ReadFloat(&adjust) || !a->ReadName(name, sizeof(name)))
        return FALSE;
    m_nCmd = cmd;
    m_dwDelay = delay;
    m_bTimeDelay = timeDelay;
    m_bFinished = finished;
    m_bUserOnce = userOnce;
    m_nUser = user;
    m_nLastUser = lastUser;
    m_fTimeDelayAdjust = adjust;
    // Both pointers belong to the state before the load, and m_pCmd would otherwise point to a
    // command of the old animation.
    m_pAni = nullptr;
    m_pCmd = nullptr;
    if (name[0] && m_pKel && m_pKel->GetAniMgr())
        m_pAni = m_pKel->GetAniMgr()->GetAni(name);
    // Without an animation the saved numbers are kept but m_pCmd stays null.
    if (m_pAni)
    {
        SetCommand(m_nCmd);
        // The command's user values come from the program; the delay and
        // the finished flag are the saved ones.
        m_dwDelay = delay;
        m_bFinished = finished;
    }
    return TRUE;
}
