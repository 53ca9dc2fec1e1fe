// The engine's animation programs by name: folder trees named prefix +
// separator + folders + item, removal by prefix, name and pointer.
//
// Sprites hold programs by pointer: a removed program is first forgotten by
// every sprite of every engine that shares the manager. A program replaced
// under its name is kept until the manager ends, as players may still hold
// it.
#pragma once

#include "MacUtils/Mfc/String.h"
#include "kel32/KelObj.h"

#include <string>
#include <unordered_map>
#include <vector>

class CAni;
class CRezDir;
class CRezItm;
class CSound;

class CAniMgr : public CKelObj
{
public:
    // Longest registered name.
    static const size_t kMaxName = 255;

    CAniMgr(CKel* engine, DWORD id, DWORD flags);
    ~CAniMgr() override;

    BOOL Init() override { return TRUE; }
    void Term() override;

    // Enters the program under the name, replacing an entry of that name;
    // null, with nothing entered, for a null program or a missing or too
    // long name.
    CAni* AddAni(CAni* ani, const char* name);
    // Made from a loose file or an archive item with the engine's sounds;
    // null, with nothing kept, on failure.
    CAni* AddAni(const char* name, const char* path);
    CAni* AddAni(const char* name, CRezItm* item);
    // Under the item's own name.
    CAni* AddAni(CRezItm* item);
    // Sub-folders first (prefix + separator + folder), then the folder's ANI
    // items; the number added.
    int AddAnis(CRezDir* folder, const char* prefix, const char* separator);

    CAni* GetAni(const char* name) const;
    // Empty when not registered.
    CString GetAniName(CAni* ani) const;
    BOOL ExistPrefix(const char* prefix) const;
    int GetNumAnis() const { return (int)m_Anis.size(); }
    // Every registered name, sorted.
    std::vector<std::string> GetAniNames() const;

    // Every program named prefix + separator + more; the number removed.
    int RemoveAnis(const char* prefix, const char* separator);
    void RemoveAni(CAni* ani);
    void RemoveAllAnis();

    // Engines whose sprites play this manager's programs.
    void AddUser(CKel* engine);
    void RemoveUser(CKel* engine);
    // Every command's entry of a removed sound (of every sound for null)
    // becomes null.
    void ForgetSound(CSound* sound);

protected:
    // Deletes the program once no entry holds it, after every sprite of
    // every user forgot it.
    void Release(CAni* ani);
    BOOL IsHeld(CAni* ani) const;

    std::unordered_map<std::string, CAni*> m_Anis;
    std::vector<CAni*> m_Replaced;
    std::vector<CKel*> m_Users;
};
