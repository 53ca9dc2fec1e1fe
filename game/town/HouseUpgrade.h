// One upgrade slot of a building: the upgrade id it was given and whether it
// is active.
#pragma once

class CHouseUpgrade
{
public:
    CHouseUpgrade() { Clear(); }
    ~CHouseUpgrade() { Term(); }

    // Refuses ids outside 1-65 (leaving the slot as it was); else clears the
    // slot and stores the id, inactive.
    bool Init(int nUpgradeID);
    void Term() { Clear(); }
    void Clear();

    int GetUpgradeID() const { return m_nUpgradeID; }
    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }

    // The localised name of the option, in a static buffer.
    const char* GetName() const;

    int m_nUpgradeID;
    bool m_bActive;
};
