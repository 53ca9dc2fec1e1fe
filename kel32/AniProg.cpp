/*
 * Moves a sprite through the commands of an animation program. Init binds the sprite and SetAni
 * picks the program. Each Update first counts down the pending delay, then has Execute apply the
 * current command, then lets the command's state choose the next one. UpdateTimes repeats Update
 * and skips whole rounds once an earlier state comes back. The sprite and the program are plain
 * pointers that the player does not delete.
 */
#include "kel32/AniProg.h"

#include <vector>

#include "kel32/Ani.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Sprite.h"

CAniProg::CAniProg(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_pSprite(nullptr), m_pAni(nullptr), m_pCmd(nullptr), m_nCmd(0),
      m_dwDelay(0), m_bTimeDelay(TRUE), m_bFinished(TRUE), m_bUserOnce(FALSE), m_nUser(0),
      m_nLastUser(0), m_fTimeDelayAdjust(1.0f), m_pLastSound(nullptr)
{
}

CAniProg::~CAniProg()
{
    Term();
}

void CAniProg::Term()
{
    m_pSprite = nullptr;
    m_pAni = nullptr;
    m_pCmd = nullptr;
}

BOOL CAniProg::Init(CSprite* sprite)
{
    m_pSprite = sprite;
    m_pAni = nullptr;
    m_bFinished = TRUE;
    m_fTimeDelayAdjust = 1.0f;
    m_bTimeDelay = TRUE;
    m_bUserOnce = m_pKel && m_pKel->IsFlagSet(KELFLAG_ANIUSERONCE);
    return TRUE;
}

void CAniProg::SetAni(CAni* ani)
{
    CAniCmd* first = ani ? ani->GetCommand(0) : nullptr;
    if (!first)
    {
        // m_pCmd keeps its old value, which Update does not use because it tests m_pAni first.
        m_pAni = nullptr;
        return;
    }
    m_pAni = ani;
    m_pCmd = first;
    m_nCmd = 0;
    m_dwDelay = 0;
    m_bFinished = FALSE;
    m_nUser = m_nLastUser = first->GetUser();
    m_fTimeDelayAdjust = ani->GetTimeDelayAdjust();
}

void CAniProg::ResetAni(int dropDelay)
{
    CAniCmd* first = m_pAni ? m_pAni->GetCommand(0) : nullptr;
    if (!first)
        return;
    m_pCmd = first;
    m_nCmd = 0;
    m_bFinished = FALSE;
    m_nUser = m_nLastUser = first->GetUser();
    m_fTimeDelayAdjust = 1.0f;
    if (dropDelay)
        m_dwDelay = 0;
}

void CAniProg::TakeUser(CAniCmd* cmd)
{
    // The old value is kept because Update goes on reporting it while the delay of the command
    // just run is pending.
    m_nLastUser = m_nUser;
    m_nUser = cmd->GetUser();
}

void CAniProg::AdvanceCommand()
{
    if (!m_pAni || (m_pCmd && (WORD)m_pCmd->GetState() == ANISTATE_END))
        return;
    ++m_nCmd;
    m_pCmd = m_pAni->GetCommand(m_nCmd);
    // Null means past the end, so play wraps: after index 2 of three commands, index 3 gives null
    // and index 0 follows.
    if (!m_pCmd)
    {
        m_nCmd = 0;
        m_pCmd = m_pAni->GetCommand(0);
    }
    if (m_pCmd)
        TakeUser(m_pCmd);
}

void CAniProg::SetCommand(int index)
{
    if (!m_pAni)
        return;
    m_nCmd = index;
    m_pCmd = m_pAni->GetCommand(index);
    if (!m_pCmd)
    {
        m_nCmd = 0;
        m_pCmd = m_pAni->GetCommand(0);
    }
    if (!m_pCmd)
        return;
    m_bFinished = FALSE;
    m_dwDelay = 0;
    TakeUser(m_pCmd);
}

void CAniProg::Execute(const CAniCmd* cmd)
{
    CSprite* s = m_pSprite;
    switch (cmd->GetAction())
    {
    case ANIACTION_NEXT: s->IncImage(); break;
    case ANIACTION_PREV: s->DecImage(); break;
    case ANIACTION_SET: s->SetImage(cmd->GetImage()); break;
    case ANIACTION_FIRST: s->SetFirstImage(); break;
    case ANIACTION_LAST: s->SetLastImage(); break;
    case ANIACTION_ADD: s->AddImage(cmd->GetImage()); break;
    case ANIACTION_SUB: s->SubImage(cmd->GetImage()); break;
    default: break;
    }

    // Clearing first makes an ANICOORD_ADJUST offset last only until the next command runs.
    s->ClearAdj();
    switch (cmd->GetCoord())
    {
    case ANICOORD_ADJUST: s->SetAdj(cmd->GetX(), cmd->GetY()); break;
    case ANICOORD_MOVE:
        // A mirrored sprite moves the other way along x: 5 becomes -5, and y is unchanged.
        s->AddPos(s->IsDrawFlagSet(DRAWFLAG_MIRROR) ? -cmd->GetX() : cmd->GetX(), cmd->GetY());
        break;
    case ANICOORD_SET:
        s->SetX(cmd->GetX());
        s->SetY(cmd->GetY());
        break;
    default: break;
    }

    if (cmd->GetNumSounds() == 0)
        return;
    if ((s->IsFlagSet(OBJFLAG_VISIBLESOUNDS) || cmd->IsVisibleSound()) && !s->IsVisible())
        return;
    m_pLastSound =
        cmd->IsDirectionalSound() ? cmd->PlayDirectionalSound(s->GetX()) : cmd->PlaySound();
}

BOOL CAniProg::ConditionHolds(const CAniCmd* cmd, int state) const
{
    if (state == ANISTATE_NEXT)
        return TRUE;
    int index = m_pSprite->GetImageIndex();
    if (state == ANISTATE_IFIMAGE)
        return index == cmd->GetImage();
    // States 2 to 5 stay on a sprite without an image set.
    CImageSet* set = m_pSprite->GetImageSet();
    if (!set)
        return FALSE;
    switch (state)
    {
    case ANISTATE_IFFIRST: return index == set->GetFirstImageIndex();
    case ANISTATE_IFLAST: return index == set->GetLastImageIndex();
    case ANISTATE_IFSECOND: return index == set->GetFirstImageIndex() + 1;
    // Here the state is ANISTATE_IFBEFORELAST. For a set with images 2 to 5 it holds at 4, and
    // ANISTATE_IFSECOND holds at 3.
    default: return index == set->GetLastImageIndex() - 1;
    }
}

bool CAniProg::Snapshot::operator==(const Snapshot& o) const
{
    return cmd == o.cmd && cmdIndex == o.cmdIndex && delay == o.delay && timeDelay == o.timeDelay &&
           finished == o.finished && user == o.user && lastUser == o.lastUser &&
           imageSet == o.imageSet && image == o.image && x == o.x && y == o.y && adjX == o.adjX &&
           adjY == o.adjY;
}

CAniProg::Snapshot CAniProg::Snap() const
{
    const CSprite* s = m_pSprite;
    return {m_pCmd,
            m_nCmd,
            m_dwDelay,
            m_bTimeDelay,
            m_bFinished,
            m_nUser,
            m_nLastUser,
            s ? (const void*)s->GetImageSet() : nullptr,
            s ? s->GetImageIndex() : 0,
            s ? s->GetX() : 0,
            s ? s->GetY() : 0,
            s ? s->GetAdjX() : 0,
            s ? s->GetAdjY() : 0};
}

void CAniProg::UpdateTimes(DWORD elapsed, long count)
{
    // Snapshots after each update, until one repeats (a bounded search: a
    // program that never repeats runs every update).
    const long kMaxSeen = 4096;
    std::vector<Snapshot> seen;
    long done = 0;
    while (done < count)
    {
        Update(elapsed);
        ++done;
        if ((long)seen.size() >= kMaxSeen)
            continue;
        // The position is compared too, so a program that leaves its sprite in a new place each
        // round finds no match and runs every update.
        Snapshot now = Snap();
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == now)
            {
                // Updates i + 1 .. done repeat from here on.
                long period = done - (long)(i + 1);
                // If seen[2] matches at done 7 with a count of 100, the period is 7 - 3 = 4, and
                // 93 % 4 leaves one more Update.
                long left = (count - done) % period;
                for (long k = 0; k < left; ++k)
                    Update(elapsed);
                return;
            }
        seen.push_back(now);
    }
}

int CAniProg::Update(DWORD elapsed)
{
    m_pLastSound = nullptr;
    if (!m_pAni || !m_pCmd || !m_pSprite)
        return -1;
    if (m_dwDelay != 0)
    {
        // Frame delays count calls, not time: a delay of 3 holds back three updates, and the
        // fourth runs the command.
        if (!m_bTimeDelay)
        {
            --m_dwDelay;
            return m_nLastUser;
        }
        // With a delay of 100 and updates of 40, it drops to 60, then 20, and the third update
        // runs the command. The 20 left over are not carried on.
        if (m_dwDelay > elapsed)
        {
            m_dwDelay -= elapsed;
            return m_nLastUser;
        }
        m_dwDelay = 0;
    }
    m_nLastUser = m_nUser;
    if (m_bFinished)
        return m_nUser;

    CAniCmd* cmd = m_pCmd;
    Execute(cmd);

    m_dwDelay = (DWORD)cmd->GetDelay();
    m_bTimeDelay = !cmd->IsFrameDelay();
    if (!(m_fTimeDelayAdjust == 1.0f))
    {
        float scaled = m_fTimeDelayAdjust * (float)m_dwDelay;
        // The negated test also catches NaN. These limits are needed because casting a float
        // outside the DWORD range is undefined. A factor of 0.5 on a delay of 75 gives 37.
        if (!(scaled >= 0.0f))
            m_dwDelay = 0;
        else if (scaled >= 4294967296.0f)
            m_dwDelay = 0xFFFFFFFFu;
        else
            m_dwDelay = (DWORD)scaled;
    }

    // Only the low 16 bits select the state. A loop goes to command 1 and drops the delay just
    // stored, while a restart keeps it.
    int state = (WORD)cmd->GetState();
    if (state <= ANISTATE_IFBEFORELAST)
    {
        // The condition sees the image that Execute has just set. If it fails, the same command
        // runs again after its delay, so one command can step through several images.
        if (ConditionHolds(cmd, state))
            AdvanceCommand();
    }
    else if (state == ANISTATE_LOOP)
        SetCommand(1);
    else if (state == ANISTATE_RESTART)
        ResetAni(0);
    else if (state == ANISTATE_END)
        m_bFinished = TRUE;

    int result;
    if (m_bUserOnce)
    {
        // A value is handed out once and then becomes 0: an ANISTATE_NEXT command with user value
        // 7 and a delay returns 7 when it runs and 0 while waiting.
        int& held = m_dwDelay != 0 ? m_nLastUser : m_nUser;
        result = held;
        held = 0;
    }
    else
        result = m_dwDelay != 0 ? m_nLastUser : m_nUser;
    return result;
}
