// The engine's three pages: the view page (the screen), the work page every
// frame is drawn onto and the back page holding the clean background; the
// swap that presents a frame, the copies between pages and the rebuild on a
// switch between window and full screen.
#pragma once

#include "kel32/Page.h"

class CPageMgr : public CKelObj
{
public:
    CPageMgr(CKel* engine, DWORD id, DWORD flags);
    ~CPageMgr() override;

    // All three page objects exist (whether or not they have surfaces).
    BOOL IsValid() override;
    void Term() override;
    int GetType() override { return KELTYPE_PAGEMGR; }
    using CKelObj::Init;
    // Makes the pages; failures record 2001-2003 after the pages' own codes.
    virtual BOOL Init(int width, int height, int depth, DWORD flags);

    CViewPage* GetViewPage() const { return m_pViewPage; }
    CVirtPage* GetWorkPage() const { return m_pWorkPage; }
    CVirtPage* GetBackPage() const { return m_pBackPage; }

    // A picture into the back page for page id 2, else into the work page.
    BOOL AddPage(const char* path, int pageId);
    BOOL AddPage(CRezItm* item, int pageId);

    // Presents the work page, then copies the back page over it.
    BOOL FullSwap();
    BOOL DirtySwap();
    BOOL FlirtySwap();
    BOOL DisplayPage(int pageId);
    BOOL DisplayClearPage(DWORD colour);
    // Twice, three times with triple buffering: every flip buffer.
    BOOL DisplayClearPages(DWORD colour);

    BOOL CopyViewPage(CVirtPage* page);
    BOOL CopyViewPageToWorkPage();
    BOOL CopyViewPageToBackPage();
    BOOL CopyWorkPageToBackPage();
    BOOL CopyBackPageToWorkPage();

    BOOL AddBackPage(int copyWork, DWORD flags);
    BOOL ExistBackPage();
    void RemoveBackPage();

    // Each existing page restores its surface, view page first.
    BOOL Restore();
    BOOL SetResolution(int width, int height, int depth);
    // Both rebuild the pages for the engine's current mode.
    BOOL SetWindowed() { return Rebuild(); }
    BOOL SetFullScreen() { return Rebuild(); }
    // Ends the pages, their surfaces and the display mode. Every other
    // surface stays, so the pictures images and other owners hold outlive a
    // switch of the display.
    void EndDisplay();

protected:
    BOOL Rebuild();
    BOOL IsTripleBuffer() const;

    CViewPage* m_pViewPage;
    CVirtPage* m_pWorkPage;
    CVirtPage* m_pBackPage;
};
