#include "tools/tvtool/GameControls.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace tvtool
{

namespace
{

struct CommandName
{
    const char* pName;
    long nId;
};

#include "CommandNames.inc"

bool ReadNumber(const std::string& s, long* pOut)
{
    if (s.empty() || !std::isdigit((unsigned char)s[0]))
        return false;
    errno = 0;
    char* pEnd = nullptr;
    long n = std::strtol(s.c_str(), &pEnd, 10);
    if (errno || *pEnd)
        return false;
    *pOut = n;
    return true;
}

// A control where the last tick showed it: its id and the commands it posts
// (a check box has two, one for each way; -1 for none).
struct Spot
{
    long nId, nCommand, nCommand2;
    int x, y;
};

class ControlWatch : public CVekGuiListener
{
public:
    void OnGuiUpdate(const CVekGuiMgr& mgr) override
    {
        for (int i = 0; i < mgr.GetNumControls(); i++)
        {
            const CVekGuiCtrl* p = mgr.GetControlAt(i);
            if (!p || !p->IsValid() || p->IsFlagSet(VEKGUI_REMOVE))
                continue;
            const RECT& rc = p->GetRect();
            const auto* pButton = dynamic_cast<const CVekGuiButtonCtrl*>(p);
            const auto* pBox = dynamic_cast<const CVekGuiRadioCtrl*>(p);
            long nCommand = pButton ? pButton->GetCommand() : -1, nCommand2 = -1;
            if (pBox)
                nCommand = pBox->GetOffCommand(), nCommand2 = pBox->GetOnCommand();
            if (rc.right > rc.left && rc.bottom > rc.top)
                now.push_back({p->GetID(), nCommand, nCommand2, (int)(rc.left + rc.right) / 2,
                               (int)(rc.top + rc.bottom) / 2});
        }
        if (pNext)
            pNext->OnGuiUpdate(mgr);
    }

    CVekGuiListener* pNext = nullptr;
    std::vector<Spot> now, shown;
};

ControlWatch* s_pWatch = nullptr;

} // namespace

bool GameCommand_Find(const std::string& name, long* pId)
{
    if (ReadNumber(name, pId))
        return true;
    std::string base = name;
    long nAdd = 0;
    size_t plus = name.find('+');
    if (plus != std::string::npos)
    {
        base = name.substr(0, plus);
        if (!ReadNumber(name.substr(plus + 1), &nAdd))
            return false;
    }
    for (const CommandName& c : kCommandNames)
        if (base == c.pName)
        {
            *pId = c.nId + nAdd;
            return true;
        }
    return false;
}

void GameControls_Start()
{
    if (s_pWatch)
        return;
    s_pWatch = new ControlWatch;
    s_pWatch->pNext = CVekGuiMgr::GetListener();
    CVekGuiMgr::SetListener(s_pWatch);
}

void GameControls_Stop()
{
    if (!s_pWatch)
        return;
    if (CVekGuiMgr::GetListener() == s_pWatch)
        CVekGuiMgr::SetListener(s_pWatch->pNext);
    delete s_pWatch;
    s_pWatch = nullptr;
}

void GameControls_Tick()
{
    if (!s_pWatch)
        return;
    s_pWatch->shown.swap(s_pWatch->now);
    s_pWatch->now.clear();
}

bool GameControls_Find(long nId, int* pX, int* pY)
{
    if (!s_pWatch)
        return false;
    for (auto it = s_pWatch->shown.rbegin(); it != s_pWatch->shown.rend(); ++it)
        if (it->nCommand == nId || it->nCommand2 == nId || it->nId == nId)
        {
            *pX = it->x;
            *pY = it->y;
            return true;
        }
    return false;
}

} // namespace tvtool
