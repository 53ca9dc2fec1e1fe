// A profile's saved-game file name.
#include "game/core/GameMgr.h"
#include "game/core/SaveFile.h"
#include "game/levels/User.h"

bool CUser::GetSaveFileName(char* pBuffer, int nTrack) const
{
    return pBuffer && SaveFile_BuildName(pBuffer, g_sUserDataPath, nTrack, m_szGuid);
}
