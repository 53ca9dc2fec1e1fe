// The animation player every sprite holds: plays one program at a time,
// one command per update once the last command's delay has run out.
#pragma once

#include "kel32/KelObj.h"

class CAni;
class CArchiver;
class CAniCmd;
class CSound;
class CSprite;

class CAniProg : public CKelObj
{
public:
    CAniProg(CKel* engine, DWORD id, DWORD flags);
    ~CAniProg() override;

    BOOL IsValid() override { return m_pSprite != nullptr; }
    void Term() override;
    using CKelObj::Init;
    // Binds the sprite: no program, finished, factor 1.0, delays in ms, the
    // user-once mode from the engine's flags.
    BOOL Init(CSprite* sprite);

    // Starts the program at its first command; null, or a program without
    // commands, leaves the player without one.
    void SetAni(CAni* ani);
    // Back to the first command; dropDelay also drops the pending delay.
    void ResetAni(int dropDelay);
    // One step; the user value, or -1 without a program.
    int Update(DWORD elapsed);
    // count updates of elapsed each, leaving the player and its sprite
    // exactly as that many Update calls would; once the player and the
    // sprite's picture and place repeat, whole repeats are skipped.
    void UpdateTimes(DWORD elapsed, long count);
    void AdvanceCommand();
    void SetCommand(int index);

    BOOL IsFinished() const { return m_bFinished && m_dwDelay == 0; }
    BOOL HasAni() const { return m_pAni != nullptr; }
    void ClearAni() { m_pAni = nullptr; }

    CAni* GetAni() const { return m_pAni; }
    CSprite* GetSprite() const { return m_pSprite; }
    int GetCommandIndex() const { return m_nCmd; }
    DWORD GetDelay() const { return m_dwDelay; }
    BOOL IsTimeDelay() const { return m_bTimeDelay; }
    float GetTimeDelayAdjust() const { return m_fTimeDelayAdjust; }
    void SetTimeDelayAdjust(float factor) { m_fTimeDelayAdjust = factor; }
    // Object archive: the player's record at the save and load steps.
    BOOL Archive(CArchiver* archiver, int step, DWORD flags, LONG extra);
    BOOL Save(CArchiver* archiver);
    BOOL Load(CArchiver* archiver);

    // The sound the last update picked to play, or null.
    CSound* GetLastSound() const { return m_pLastSound; }

protected:
    // What an update reads and changes of the player and its sprite.
    struct Snapshot
    {
        const CAniCmd* cmd;
        int cmdIndex;
        DWORD delay;
        BOOL timeDelay, finished;
        int user, lastUser;
        const void* imageSet;
        int image, x, y, adjX, adjY;
        bool operator==(const Snapshot& o) const;
    };
    Snapshot Snap() const;

    // The command's image action, coordinates and sound on the sprite.
    void Execute(const CAniCmd* cmd);
    // Whether a state 1 to 5 lets the player go on.
    BOOL ConditionHolds(const CAniCmd* cmd, int state) const;
    void TakeUser(CAniCmd* cmd);

    CSprite* m_pSprite;
    CAni* m_pAni;
    CAniCmd* m_pCmd;
    int m_nCmd;
    DWORD m_dwDelay;
    BOOL m_bTimeDelay;
    BOOL m_bFinished;
    BOOL m_bUserOnce;
    int m_nUser;
    int m_nLastUser;
    float m_fTimeDelayAdjust;
    CSound* m_pLastSound;
};
