// A profile's saved-game file name.
#include "game/GameMgr.h"
#include "game/SaveFile.h"
#include "game/User.h"

bool CUser::GetSaveFileName(char* pBuffer, int nTrack) const
{
    return pBuffer && SaveFile_BuildName(pBuffer, g_sUserDataPath, nTrack, m_szGuid);
}
