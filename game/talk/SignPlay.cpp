// The signs as the play screen sees them: g_SignMgr behind the play state's
// narrow signs interface, each call traced.
#include "game/core/PlayNeighbours.h"
#include "game/talk/SignMgr.h"

namespace
{

class CPlaySignsGame : public CPlaySigns
{
public:
    bool Init() override { return g_SignMgr.Init(); }
    void Term() override { g_SignMgr.Term(); }
    void Update() override { g_SignMgr.Update(); }
    bool StartSign(int nKind, DWORD dwDelayMs) override
    {
        Play_NeighbourTrace("signs StartSign %d %u", nKind, (unsigned)dwDelayMs);
        return g_SignMgr.StartSign(nKind, dwDelayMs);
    }
    bool IsSignActive() override { return g_SignMgr.IsSignActive(); }
    void SetFinalCommand(unsigned long dwCommand, long lParam) override
    {
        Play_NeighbourTrace("signs SetFinalCommand %lu %ld", dwCommand, lParam);
        g_SignMgr.SetFinalCommand(dwCommand, lParam);
    }
    void EndSign() override
    {
        Play_NeighbourTrace("signs EndSign");
        g_SignMgr.EndSign();
    }
    void RemoveSignNow() override
    {
        Play_NeighbourTrace("signs RemoveSignNow");
        g_SignMgr.ForceRemoveSign();
    }
    void DoStarBurst(int nPairs) override
    {
        Play_NeighbourTrace("signs DoStarBurst %d", nPairs);
        g_SignMgr.DoStarBurst(nPairs);
    }
    void StartConfetti() override
    {
        Play_NeighbourTrace("signs StartConfetti");
        g_SignMgr.StartConfetti();
    }
    void EndConfetti(bool bRemoveNow) override
    {
        Play_NeighbourTrace("signs EndConfetti%s", bRemoveNow ? " now" : "");
        g_SignMgr.EndConfetti(bRemoveNow);
    }
    bool ExistConfettiSprites() override { return g_SignMgr.ExistConfettiSprites(); }
    void OnScreenChange() override { g_SignMgr.OnScreenChange(); }
    bool OnCommand(int nCommand) override { return g_SignMgr.OnCommand(nCommand); }
    int GetKeyCommand() override { return g_SignMgr.GetKeyCommand(); }
};

CPlaySignsGame s_PlaySigns;

} // namespace

CPlaySigns& Sign_PlaySigns()
{
    return s_PlaySigns;
}
