// The per-object logic record: function, state, delays and data words.
#pragma once

#include "kel32/KelObj.h"

#include <cstring>

class CDynamic;
class CArchiver;

typedef int (*LogicFunction)(CDynamic* obj);

// An application object a logic may carry through object archives.
class CUserBase
{
public:
    virtual ~CUserBase() {}
    virtual BOOL Archive(CArchiver* archiver, int step, DWORD value, LONG param) = 0;
    virtual DWORD GetArchiveNumber() = 0;
};

class CLogic : public CKelObj
{
public:
    enum
    {
        NUM_DATA = 80
    };

    CLogic(CKel* engine, DWORD id, DWORD flags);
    ~CLogic() override;

    BOOL IsValid() override { return m_pfnLogic != nullptr; }
    using CKelObj::Init;
    void Term() override;
    int GetType() override { return KELTYPE_LOGIC; }
    virtual BOOL Init(LogicFunction fn, DWORD flags);

    LogicFunction GetFunction() const { return m_pfnLogic; }
    DWORD GetState() const { return m_dwState; }
    void SetState(DWORD state) { m_dwState = state; }
    DWORD GetTimeDelay() const { return m_dwTimeDelay; }
    void SetTimeDelay(DWORD ms) { m_dwTimeDelay = ms; }
    DWORD GetFrameDelay() const { return m_dwFrameDelay; }
    void SetFrameDelay(DWORD frames) { m_dwFrameDelay = frames; }
    CUserBase* GetUserClass() const { return m_pUserClass; }
    void SetUserClass(CUserBase* user) { m_pUserClass = user; }
    CDynamic* GetLinkedObject() const { return m_pLinked; }
    void SetLinkedObject(CDynamic* obj) { m_pLinked = obj; }

    // The delay step of the update pass: true while a delay still runs.
    BOOL DecTimeDelay(DWORD elapsed);
    BOOL DecFrameDelay();
    BOOL UpdateDelays(DWORD elapsed);

    // Object archive: the logic record, then the user class's part.
    BOOL Archive(CArchiver* archiver, int step, DWORD flags, LONG extra);
    BOOL PreSave(CArchiver* archiver);
    BOOL PostLoad(CArchiver* archiver);
    BOOL Save(CArchiver* archiver);
    // The user data is bounded by what the archive still holds.
    BOOL Load(CArchiver* archiver);
    const BYTE* GetUserData() const { return m_pUserData; }
    DWORD GetUserDataSize() const { return m_dwUserDataSize; }
    // A copy of the bytes becomes the user data block.
    void SetUserData(const void* data, DWORD size);

    // Calls the function with the object; 0 without one.
    int Call(CDynamic* obj) { return m_pfnLogic ? m_pfnLogic(obj) : 0; }

    // Data words read and written as floats.
    float GetDataFloat(int slot) const
    {
        float f;
        std::memcpy(&f, &m_aData[slot], sizeof(f));
        return f;
    }
    void SetDataFloat(int slot, float f) { std::memcpy(&m_aData[slot], &f, sizeof(f)); }

    LONG m_aData[NUM_DATA];
    void* m_pData1;
    void* m_pData2;

protected:
    LogicFunction m_pfnLogic;
    BYTE* m_pUserData;
    CUserBase* m_pUserClass;
    DWORD m_dwState;
    DWORD m_dwTimeDelay;
    DWORD m_dwFrameDelay;
    CDynamic* m_pLinked;
    DWORD m_dwLinkedBrand;
    DWORD m_dwUserDataSize;
};
