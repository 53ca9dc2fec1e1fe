// What the level manager asks of the game around it: developer mode, the
// language, and the current profile's level bookkeeping. The default answers
// stand in for the profile until profiles exist: level 1 of each track open,
// nothing else.
#pragma once

class CLevelServices
{
public:
    virtual ~CLevelServices() {}

    virtual bool IsDevMode() { return m_bDevMode; }
    virtual bool IsLanguageEnglish() { return m_bLanguageIsEnglish; }

    // Profile: status 0 locked, 1 open, 2 passed, 3 expert of a level 1..49;
    // level 1 at least 1 (0 for an invalid track or level).
    virtual int GetLevelStatus(int nTrack, int nLevel);
    // The highest level open, counting up from 2; -1 when level 2 is locked.
    virtual int GetHighestUnlockedLevel(int nTrack);
    virtual int GetNumLevelsForTrack(int nTrack);

    bool m_bDevMode = false;
    bool m_bLanguageIsEnglish = true;
    int m_nHighestUnlocked = 1; // levels 1 to this are open
};

// The services in use: those set, or the default ones.
CLevelServices& LevelServices();
// Sets the services (null: the default ones); the caller keeps them alive.
void SetLevelServices(CLevelServices* pServices);
