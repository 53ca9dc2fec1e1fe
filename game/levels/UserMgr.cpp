// The stored profiles: five slots in the order they were added, and the
// making of a current profile.
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "game/levels/User.h"
#include "lib/VekStd/VekUtf.h"
#include "platform/PlatEnv.h"

// Keeps profiles packed in slots 0 to m_nNumUsers - 1; slots past the count are not searched or
// handed out. g_User is a separate copy, so changes to it reach the list only through StoreUser,
// which finds the slot by GUID. UpdateDefaultUser fills both when there is no profile yet.
CUserMgr g_UserMgr;

namespace
{

bool PlatformAccountName(std::string* pName)
{
    return plat::GetAccountFullName(pName);
}

// The account's name when it is well-formed and at most 16 characters.
bool AccountName(char (&szName)[USER_NAME_SIZE * 4])
{
    std::string name;
    if (!g_pfnUserAccountName || !g_pfnUserAccountName(&name))
        return false;
    long n = VekUtf8Length(name.c_str());
    if (n < 1 || n > 16)
        return false;
    // Sixteen characters of up to 4 bytes take 64 bytes, so the 72-byte buffer holds them whole;
    // the cut to 17 bytes comes later, in CUser::Init.
    VekUtf8CopyCut(szName, sizeof(szName), name.c_str());
    return true;
}

void GuestName(char (&szName)[USER_NAME_SIZE * 4])
{
    char szGuest[256];
    VekInfoLoadString("VIS_USER_GUEST", szGuest, (int)sizeof(szGuest), "Guest");
    VekUtf8CopyCut(szName, USER_NAME_SIZE, szGuest);
}

} // namespace

bool (*g_pfnUserAccountName)(std::string* pName) = PlatformAccountName;

bool CUserMgr::Init()
{
    Term();
    return true;
}

void CUserMgr::Clear()
{
    // Detached first, so that a later settings write does not reload profiles into a cleared or
    // destroyed list. Merging into it resumes only with the next Load.
    StopMerging(this);
    for (CUser& user : m_Users)
        user.Clear();
    m_nNumUsers = 0;
}

CUser* CUserMgr::GetUserAt(int n)
{
    return n >= 0 && n < m_nNumUsers ? &m_Users[n] : nullptr;
}

CUser* CUserMgr::GetUserFromGuid(const char* pGuid)
{
    if (!pGuid)
        return nullptr;
    for (int i = 0; i < m_nNumUsers; i++)
        if (std::strcmp(m_Users[i].GetGuid(), pGuid) == 0)
            return &m_Users[i];
    return nullptr;
}

CUser* CUserMgr::GetUserFromName(const char* pName)
{
    if (!pName)
        return nullptr;
    // AddUser does not refuse a name already in use, so the lowest matching slot wins.
    for (int i = 0; i < m_nNumUsers; i++)
        if (_stricmp(m_Users[i].GetName(), pName) == 0)
            return &m_Users[i];
    return nullptr;
}

bool CUserMgr::IsNameStringValid(const char* pName)
{
    if (!pName)
        return false;
    for (const char* p = pName; *p; ++p)
        if (*p != ' ')
            return true;
    return false;
}

bool CUserMgr::AddUser(const char* pName, bool bMakeCurrent)
{
    if (!pName || !pName[0] || IsFull())
        return false;
    // The slot is filled before the count rises, so a failed Init adds no profile.
    CUser& user = m_Users[m_nNumUsers];
    if (!user.Init(pName))
        return false;
    if (bMakeCurrent)
        g_User.Copy(user);
    m_nNumUsers++;
    return true;
}

bool CUserMgr::DeleteUser(const char* pGuid)
{
    if (!pGuid || m_nNumUsers == 0)
        return false;
    for (int i = 0; i < m_nNumUsers; i++)
    {
        if (std::strcmp(m_Users[i].GetGuid(), pGuid) != 0)
            continue;
        // With five profiles, deleting slot 1 moves 2, 3 and 4 to 1, 2 and 3, then clears slot 4.
        // Pointers into the list may then show another profile.
        for (int j = i; j + 1 < m_nNumUsers; j++)
            m_Users[j] = m_Users[j + 1];
        m_nNumUsers--;
        m_Users[m_nNumUsers].Clear();
        return true;
    }
    return false;
}

void CUserMgr::UpdateDefaultUser()
{
    char szName[USER_NAME_SIZE * 4];
    if (m_nNumUsers == 0)
    {
        bool bGuest = !AccountName(szName);
        if (bGuest)
            GuestName(szName);
        AddUser(szName, true);
        if (CUser* pFirst = GetUserAt(0))
        {
            if (bGuest)
                pFirst->SetScoreName("");
            // AddUser copied the profile before its score name was blanked, so it is copied again.
            g_User.Copy(*pFirst);
        }
    }
    if (g_User.IsValid())
        return;
    if (CUser* pFirst = GetUserAt(0))
    {
        pFirst->SetScoreName("");
        g_User.Copy(*pFirst);
    }
    else if (AccountName(szName))
        AddUser(szName, true);
    else
    {
        GuestName(szName);
        AddUser(szName, true);
        g_User.SetScoreName("");
    }
}

bool CUserMgr::StoreUser(const CUser& user)
{
    CUser* pSlot = GetUserFromGuid(user.GetGuid());
    // An empty GUID could match a slot that has none, so it is refused.
    if (!pSlot || !user.GetGuid()[0])
        return false;
    pSlot->Copy(user);
    return true;
}
