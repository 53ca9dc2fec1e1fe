// The bar as the play screen sees it: g_Bar behind the play state's narrow
// bar interface, each call traced.
#include <cstddef>
#include <cstring>

#include "game/bar/Bar.h"
#include "game/core/PlayNeighbours.h"

namespace
{

// Holds no state of its own: each call lands on the global g_Bar. The frame, mouse, command and
// record calls pass through without a trace line.
class CPlayBarGame : public CPlayBar
{
public:
    bool Init() override
    {
        // Init takes two themes; passing the current one for both sets the bar up again with the
        // theme it already has.
        const int nTheme = g_Bar.GetTheme();
        Play_NeighbourTrace("bar Init");
        if (g_Bar.Init(nTheme, nTheme))
            return true;
        Play_NeighbourTrace("bar refused theme %d", nTheme);
        return false;
    }
    void Term() override { g_Bar.Term(); }
    void Update() override { g_Bar.Update(); }
    void Draw() override { g_Bar.Draw(); }
    bool SetMenu(int nType, bool bDeferred) override
    {
        Play_NeighbourTrace("bar SetMenu %d%s", nType, bDeferred ? " deferred" : "");
        return g_Bar.SetMenu(nType, bDeferred);
    }
    int GetCurMenuType() override { return g_Bar.GetCurMenuType(); }
    void OnDataChange() override { g_Bar.OnDataChange(); }
    bool OnCommand(int nCommand) override { return g_Bar.OnCommand(nCommand); }
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override
    {
        return g_Bar.OnLButtonDown(wKeys, x, y);
    }
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override
    {
        return g_Bar.OnLButtonUp(wKeys, x, y);
    }
    // The bar's record in the saved game's chain.
    unsigned char* SaveRecord(unsigned char* p, unsigned char* pEnd) override
    {
        // g_Bar.Save is given no end pointer, so it writes to a local buffer of the largest record
        // size. The bytes are copied only if they fit; otherwise the caller gets null and its
        // buffer is untouched.
        unsigned char a[BAR_RECORD_MAX];
        const size_t n = (size_t)(g_Bar.Save(a) - a);
        if ((size_t)(pEnd - p) < n)
            return nullptr;
        std::memcpy(p, a, n);
        return p + n;
    }
    const unsigned char* LoadRecord(const unsigned char* p, const unsigned char* pEnd) override
    {
        // The rest of the chain can be longer than the bar's record. Capping the length at
        // BAR_RECORD_MAX before the cast also keeps a large ptrdiff_t from being cut when it
        // becomes an int.
        const ptrdiff_t n = pEnd - p;
        return g_Bar.Load(const_cast<unsigned char*>(p),
                          n > BAR_RECORD_MAX ? BAR_RECORD_MAX : (int)n);
    }
    void DisableAllInput() override
    {
        Play_NeighbourTrace("bar DisableAllInput");
        g_Bar.DisableAllInput();
    }
    void EnableAllInput() override
    {
        Play_NeighbourTrace("bar EnableAllInput");
        g_Bar.EnableAllInput();
    }
    void SetIgnoreMouseEvents() override
    {
        Play_NeighbourTrace("bar SetIgnoreMouseEvents");
        g_Bar.SetIgnoreMouseEvents();
    }
    void ClearIgnoreMouseEvents() override
    {
        Play_NeighbourTrace("bar ClearIgnoreMouseEvents");
        g_Bar.ClearIgnoreMouseEvents();
    }
    void StopLoopingSounds() override
    {
        Play_NeighbourTrace("bar StopLoopingSounds");
        g_Bar.StopLoopingSounds();
    }
};

CPlayBarGame s_PlayBar;

} // namespace

// Hands out the one static object; callers must not delete it.
CPlayBar& Bar_PlayBar()
{
    return s_PlayBar;
}
