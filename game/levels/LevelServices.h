// What the level manager asks of the game around it: developer mode and the
// language.
#pragma once

class CLevelServices
{
public:
    virtual ~CLevelServices() {}

    virtual bool IsDevMode() { return m_bDevMode; }
    virtual bool IsLanguageEnglish() { return m_bLanguageIsEnglish; }

    bool m_bDevMode = false;
    bool m_bLanguageIsEnglish = true;
};

// The services in use: those set, or the default ones.
CLevelServices& LevelServices();
// Sets the services (null: the default ones); the caller keeps them alive.
void SetLevelServices(CLevelServices* pServices);
