/*
 * Finds command ids by name and the screen points of GUI controls for scripted input. A listener
 * collects a spot for each usable control while the GUI managers update. GameControls_Tick then
 * turns that collection into the list the finders search, so a lookup sees the previous tick's
 * controls. GameControls_Start puts the listener in front of the one already set and
 * GameControls_Stop takes it out; with no listener running the finders return false. Looking up a
 * command name needs none of this.
 */
#include "tools/tvtool/GameControls.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace tvtool
{

namespace
{

// The row type of kCommandNames; it has to stand before the include that uses it.
struct CommandName
{
    const char* pName;
    long nId;
};

#include "CommandNames.inc"

// Reads a plain decimal number: "12" passes, while "", "-5", " 5" and "12a" are refused. The first
// character is tested because strtol itself would accept a sign or leading spaces. On failure
// *pOut is untouched.
bool ReadNumber(const std::string& s, long* pOut)
{
    if (s.empty() || !std::isdigit((unsigned char)s[0]))
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise make a good number fail.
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
    long nId = 0, nCommand = -1, nCommand2 = -1;
    int x = 0, y = 0;
    // A slider: its thumb, and the point of each value from nMin on (x -1
    // for a value no point gives).
    int nMin = 0;
    // The point of value v is at index v - nMin. The list stays empty for controls that are not
    // sliders and for sliders with too many values, which is how the slider finders tell them
    // apart.
    std::vector<std::pair<int, int>> along;
};

// Sliders of up to this many values are found by value.
const int kMaxSliderValues = 1000;

class ControlWatch : public CVekGuiListener
{
public:
    void OnGuiUpdate(const CVekGuiMgr& mgr) override
    {
        for (int i = 0; i < mgr.GetNumControls(); i++)
        {
            const CVekGuiCtrl* p = mgr.GetControlAt(i);
            // A control marked for removal is passed over, so a script does not click something on
            // its way out.
            if (!p || !p->IsValid() || p->IsFlagSet(VEKGUI_REMOVE))
                continue;
            const RECT& rc = p->GetRect();
            const auto* pButton = dynamic_cast<const CVekGuiButtonCtrl*>(p);
            const auto* pBox = dynamic_cast<const CVekGuiRadioCtrl*>(p);
            const auto* pSlider = dynamic_cast<const CVekGuiSliderCtrl*>(p);
            long nCommand = pButton ? pButton->GetCommand() : -1, nCommand2 = -1;
            // A check box replaces the button's single command with its off and on commands, so
            // either one finds it.
            if (pBox)
                nCommand = pBox->GetOffCommand(), nCommand2 = pBox->GetOnCommand();
            if (!(rc.right > rc.left && rc.bottom > rc.top))
                continue;
            Spot spot;
            spot.nId = p->GetID(), spot.nCommand = nCommand, spot.nCommand2 = nCommand2;
            spot.x = (int)(rc.left + rc.right) / 2, spot.y = (int)(rc.top + rc.bottom) / 2;
            // The subtraction is done in 64 bits, as the ends of the range may lie far apart. A
            // range of 0 to 999 is taken; 0 to 1000 is not, and such a slider keeps the middle of
            // its rectangle and its button command, if it has one.
            if (pSlider && pSlider->GetMax() - (int64_t)pSlider->GetMin() < kMaxSliderValues)
            {
                spot.nCommand = pSlider->GetPressCommand();
                spot.x = pSlider->GetThumbX(), spot.y = pSlider->GetThumbY();
                spot.nMin = pSlider->GetMin();
                for (int v = pSlider->GetMin(); v <= pSlider->GetMax(); v++)
                {
                    // Both start at -1, so a value for which no point is set stays marked as
                    // unreachable.
                    int x = -1, y = -1;
                    pSlider->FindPosOfVal(v, &x, &y);
                    spot.along.push_back({x, y});
                }
            }
            now.push_back(std::move(spot));
        }
        // The listener that was there before still gets its update.
        if (pNext)
            pNext->OnGuiUpdate(mgr);
    }

    CVekGuiListener* pNext = nullptr;
    // now fills during the tick in progress; shown holds the finished tick and is what FindSpot
    // searches.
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
    // "NAME+3" is split into the base name and 3, which is added to the base's id. "NAME+" and
    // "NAME+x" fail in ReadNumber. *pId is written on success alone.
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
    // A second start does nothing; otherwise the listener already installed would be lost behind a
    // new one.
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
    // The earlier listener is put back only if the watch is still the installed one, so a listener
    // set later is not overwritten.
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

namespace
{

// Searches from the end, so the control updated last wins. The pointer refers into shown and is
// good until the next GameControls_Tick or GameControls_Stop.
const Spot* FindSpot(long nId)
{
    if (!s_pWatch)
        return nullptr;
    for (auto it = s_pWatch->shown.rbegin(); it != s_pWatch->shown.rend(); ++it)
        if (it->nCommand == nId || it->nCommand2 == nId || it->nId == nId)
            return &*it;
    return nullptr;
}

} // namespace

bool GameControls_Find(long nId, int* pX, int* pY)
{
    const Spot* p = FindSpot(nId);
    if (!p)
        return false;
    *pX = p->x;
    *pY = p->y;
    return true;
}

bool GameControls_FindSlider(long nId, int* pX, int* pY)
{
    const Spot* p = FindSpot(nId);
    if (!p || p->along.empty())
        return false;
    *pX = p->x;
    *pY = p->y;
    return true;
}

bool GameControls_FindSliderValue(long nId, int nValue, int* pX, int* pY)
{
    const Spot* p = FindSpot(nId);
    // The value must lie inside the recorded range: with nMin 5 and 11 points, 15 gives index 10
    // and 16 is refused. The difference is taken in 64 bits so that it cannot overflow.
    if (!p || p->along.empty() || nValue < p->nMin ||
        nValue - (int64_t)p->nMin >= (int64_t)p->along.size())
        return false;
    const auto& at = p->along[(size_t)(nValue - p->nMin)];
    if (at.first < 0)
        return false;
    *pX = at.first;
    *pY = at.second;
    return true;
}

} // namespace tvtool
