// The update client: asks the update service for numbered updates (an action
// with data each), queues them in index order and hands them out, remembering
// the highest id processed so that the next query starts after it.
#pragma once

#include <cstdint>

#include "lib/VekStd/VekBaseList.h"

class CVekServerPostTracker;

#define UPDATEMGR_REPLY_SIZE 102400
#define UPDATEMGR_QUERY_SIZE 4096

class CVekUpdate : public CVekBaseListElem
{
public:
    CVekUpdate();
    CVekUpdate(int64_t id, const char* action, const char* data);
    ~CVekUpdate();
    CVekUpdate(const CVekUpdate&) = delete;
    CVekUpdate& operator=(const CVekUpdate&) = delete;

    void SetID(int64_t id) { m_nUpdateID = id; }
    // Dormant (no caller).
    // Copied; null clears.
    void SetAction(const char* action);
    // Dormant (no caller).
    void SetData(const char* data);
    int64_t GetID() const { return m_nUpdateID; }
    const char* GetAction() const { return m_sAction; }
    // Still escaped as received.
    const char* GetData() const { return m_sData; }

private:
    int64_t m_nUpdateID;
    char* m_sAction;
    char* m_sData;
};

// Statuses of GetUpdateServerStatus.
enum
{
    UpdateStatus_Working = 0,
    UpdateStatus_Updates = 1,
    UpdateStatus_NoUpdates = 2,
    UpdateStatus_BadReply = 3,
    UpdateStatus_Failed = 4,
};

class CUpdateMgr
{
public:
    CUpdateMgr();
    ~CUpdateMgr();

    bool Init();
    // Releases a held request (without cancelling it) and clears the queue.
    void Term();

    // Queues a query on g_VekServerPost; blocking unless bAsync. False for a
    // negative limit, while a request is held or when the queue refuses it;
    // blocking, also when the status comes to 4.
    bool GetUpdatesFromServer(int limit, bool bAsync);
    int GetUpdateServerStatus();
    void CancelUpdateServerComm();

    int GetNumUpdatesToProcess() const { return m_Updates.GetCount(); }
    const CVekUpdate* GetFirstUpdate() const;
    int ProcessUpdates();
    bool ProcessUpdate(const char* action, const char* data);
    void ClearUpdatesToProcess();
    // Reads "id[i]=..&action[i]=..&data[i]=.." items into the queue.
    void AddUpdatesFromCmdString(const char* text);

    // One line from position on: printable bytes (and a few Windows-1252
    // letters) are copied, the line's end and the run after it skipped.
    static bool ReadStringFromBuffer(const char* data, int& position, int size, char* out,
                                     int outSize);

    // The query text for the limit; false when it does not fit size.
    bool FormatQuery(int limit, char* out, int size) const;
    int64_t GetLastID() const { return m_nLastID; }
    int GetNumAdded() const { return m_nNumAdded; }
    int64_t GetLastQueryTime() const { return m_nLastQueryTime; }
    bool IsRequestHeld() const { return m_pTracker != nullptr; }

private:
    int64_t m_nLastID;
    int m_nNumAdded;
    int64_t m_nLastQueryTime;
    CVekServerPostTracker* m_pTracker;
    char m_sReply[UPDATEMGR_REPLY_SIZE];
    bool m_bPostFailed;
    CVekBaseListWithCount m_Updates;
};

// Built at start-up and ended at exit; nothing starts it.
extern CUpdateMgr g_UpdateMgr;

// The update service's path on its host.
#define UPDATEMGR_PATH "/VekMarrowbyServlet/VekMarrowbyServlet"
