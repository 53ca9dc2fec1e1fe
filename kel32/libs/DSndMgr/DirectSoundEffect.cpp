/*
 * Runs timed volume fades and pan slides. Each update sets the level on a straight line from start
 * to target by elapsed time, and returns 0 once the effect is over, which makes the manager unlink
 * and delete it.
 */
#include "kel32/libs/DSndMgr/DSndMgr.h"

CDirectSoundMgr::CLevelEffect::CLevelEffect(enEffects type, CDirectSoundBufferBase* buf, int target,
                                            int start, unsigned int ms, int stopWhenDone,
                                            unsigned int startTime)
    : CBaseEffect(type, buf, stopWhenDone), m_nTarget(target), m_nStart(start), m_dwDuration(ms),
      m_dwStartTime(startTime)
{
}

void CDirectSoundMgr::CLevelEffect::Apply(int value)
{
    if (m_nType == EFFECT_VOLUME)
        m_pBuf->SetVolume(value);
    else
        m_pBuf->SetPan(value);
}

int CDirectSoundMgr::CLevelEffect::Update(unsigned int now)
{
    unsigned int elapsed = now - m_dwStartTime;
    bool finished = false;
    if (elapsed >= m_dwDuration)
    {
        elapsed = m_dwDuration;
        finished = true;
    }
    if (m_pBuf->IsPlaying())
    {
        // Going from 20 to 80 over 1000 ms, 250 ms in gives 60 * 250 / 1000 = 15, so 35 is set.
        // The 64-bit product keeps long fades from overflowing.
        int64_t step = static_cast<int64_t>(m_nTarget - m_nStart) * elapsed / m_dwDuration;
        Apply(m_nStart + static_cast<int>(step));
    }
    else
        finished = true;
    if (finished && m_bStopWhenDone)
        m_pBuf->Stop();
    return !finished;
}

// Cuts the effect short by stopping or by jumping to the target; a silent buffer is left alone.
void CDirectSoundMgr::CLevelEffect::End()
{
    if (!m_pBuf->IsPlaying())
        return;
    if (m_bStopWhenDone)
        m_pBuf->Stop();
    else
        Apply(m_nTarget);
}

void CDirectSoundMgr::CEffectList::RemoveAllContainingBuf(CDirectSoundBufferBase* buf,
                                                          enEffects type)
{
    CBaseEffect* e = GetFirst();
    while (e)
    {
        CBaseEffect* next = e->Next();
        if (e->GetBuf() == buf && (type == EFFECT_ALL || e->GetType() == type))
        {
            Delete(e);
            delete e;
        }
        e = next;
    }
}
