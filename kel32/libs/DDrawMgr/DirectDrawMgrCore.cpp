// The surface manager's core: fields, init error, restore handler and the
// error report for device result codes.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "platform/PlatListLinks.h"

// These statics are shared by every manager object, so a change made through one is seen by the
// others.
DIRECTDRAW2* CDirectDrawMgr::s_pDD = nullptr;
void* CDirectDrawMgr::s_pGuid = nullptr;
void* CDirectDrawMgr::s_hInst = nullptr;
// Stays null until a handler is registered; OnRestoreSurfaces then has nothing to run and returns
// 0.
DDRestoreSurfacesFunc CDirectDrawMgr::s_pRestoreSurfacesFunc = nullptr;
int CDirectDrawMgr::s_bTraceErrors = 0;
int CDirectDrawMgr::s_bMessageErrors = 0;
int CDirectDrawMgr::s_bBeepErrors = 0;
int CDirectDrawMgr::s_bAssertErrors = 0;
DDErrorCallback CDirectDrawMgr::s_pErrCallback = nullptr;
void* CDirectDrawMgr::s_pCallbackInfo = nullptr;
// Holds the text of the latest report made in trace mode. Each such report overwrites the one
// before, and text beyond 511 characters is cut off.
char CDirectDrawMgr::s_szLastErrorText[512] = "";

// ---------------------------------------------------------------------------
// CDDPtrList

typedef plat::ListLinks<DDListNode, &DDListNode::pNext, &DDListNode::pPrev> DDLinks;

// The returned position is the list node itself, so it stays valid until that node is removed,
// whatever happens to its neighbours. Null means the node could not be allocated and the list is
// unchanged.
DDPOSITION CDDPtrList::AddTail(void* p)
{
    DDListNode* n = new (std::nothrow) DDListNode{p, nullptr, nullptr};
    if (!n)
        return nullptr;
    DDLinks::LinkLast(m_pHead, m_pTail, n);
    ++m_nCount;
    return n;
}

// A null position is ignored. Any other must be a live node of this list, because the node is
// unlinked, counted off and deleted without a search; Contains can check that first.
void CDDPtrList::RemoveAt(DDPOSITION pos)
{
    if (!pos)
        return;
    DDLinks::Unlink(m_pHead, m_pTail, pos);
    --m_nCount;
    delete pos;
}

// Frees the nodes only. What each pData points to stays with the caller, who must free it before
// the last pointer to it is lost here.
void CDDPtrList::RemoveAll()
{
    DDListNode* n = m_pHead;
    while (n)
    {
        // The successor is read before the delete, since the node's memory is gone afterwards.
        DDListNode* next = n->pNext;
        delete n;
        n = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

// Returns the data at pos and moves pos on, leaving it null after the last node. To remove during
// a walk, keep the old position, call GetNext, then remove the old one. A null result can also be
// a stored null pointer, so loops should test pos instead.
void* CDDPtrList::GetNext(DDPOSITION& pos) const
{
    if (!pos)
        return nullptr;
    void* p = pos->pData;
    pos = pos->pNext;
    return p;
}

// Compares addresses and never reads through pos, so a position whose node was already deleted can
// be asked about. The cost grows with the length of the list.
bool CDDPtrList::Contains(DDPOSITION pos) const
{
    for (DDListNode* n = m_pHead; n; n = n->pNext)
        if (n == pos)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Core

CDirectDrawMgr::CDirectDrawMgr()
{
    m_pDD = nullptr;
    m_pOwnedDD = nullptr;
    std::memset(&m_ddcapsDriver, 0, sizeof(m_ddcapsDriver));
    std::memset(&m_ddcapsEmulation, 0, sizeof(m_ddcapsEmulation));
    // DirectDraw structures carry their own size, which must be filled in before they are handed
    // to the device; the clearing above would leave it at zero.
    m_ddcapsDriver.dwSize = m_ddcapsEmulation.dwSize = sizeof(_DDCAPS);
    std::memset(&m_ddsdTemp, 0, sizeof(m_ddsdTemp));
    m_dwBankSwitched = 0;
    m_dwDepth = 0;
    std::memset(m_aConversionColors, 0, sizeof(m_aConversionColors));
    m_bHaveConversionColors = 0;
    m_dwConversionFlags = 0;
    m_dwInitError = 0;
    m_bWindowed = 1;
    m_pWindow = nullptr;
    m_bKeepVidMemCopyInSysMem = 0;
}

// Term runs first, while the device pointers are still set. After it go the mode descriptions,
// which this object owns, and the device object last.
CDirectDrawMgr::~CDirectDrawMgr()
{
    Term(1);
    for (_DDSURFACEDESC* d : m_aryModes)
        delete d;
    m_aryModes.clear();
    // Only the device held in m_pOwnedDD is deleted. m_pDD is merely forgotten, so a device that
    // was not created for this object survives it.
    delete m_pOwnedDD;
    m_pOwnedDD = nullptr;
    m_pDD = nullptr;
}

// Keeps the first non-zero code, so the root cause is not hidden by the failures that follow from
// it. After SetInitError(5), a call with 9 changes nothing and returns 5. Passing 0 just reads the
// current code.
unsigned long CDirectDrawMgr::SetInitError(unsigned long code)
{
    if (m_dwInitError == 0)
        m_dwInitError = code;
    return m_dwInitError;
}

// Hands out one shared description, cleared and sized anew on each call. Finish with it or copy it
// before the next call, and do not free it.
_DDSURFACEDESC* CDirectDrawMgr::GetTempSurfaceDesc()
{
    std::memset(&m_ddsdTemp, 0, sizeof(m_ddsdTemp));
    m_ddsdTemp.dwSize = sizeof(_DDSURFACEDESC);
    return &m_ddsdTemp;
}

// Passes on the handler's own result; 0 also stands for no handler.
int CDirectDrawMgr::OnRestoreSurfaces()
{
    if (s_pRestoreSurfacesFunc)
        return s_pRestoreSurfacesFunc();
    DDbgTrace("No restore surfaces handler registered\n");
    return 0;
}

void CDirectDrawMgr::SetErrorReporting(int trace, int message, int beep, int assert)
{
    s_bTraceErrors = trace;
    s_bMessageErrors = message;
    s_bBeepErrors = beep;
    s_bAssertErrors = assert;
}

// Function and info pointer are stored as a pair and replace the earlier pair; a null function
// turns the callback off. The info must stay valid as long as it is registered.
void CDirectDrawMgr::SetErrorCallback(DDErrorCallback fn, void* info)
{
    s_pErrCallback = fn;
    s_pCallbackInfo = info;
}

// The body is empty, so trace lines produce no output, though their arguments are still evaluated.
// The text of a traced error can be read from s_szLastErrorText.
void CDirectDrawMgr::DDbgTrace(const char* format, ...) {}

namespace
{
struct DDErrorRow
{
    long code;
    const char* name;
    const char* message;
};

const char s_szNoMessage[] = "No message";

// Searched from the top by FindError, so the order of rows has no effect on results as long as
// each code appears once.
const DDErrorRow s_aErrors[] = {
    {0, "DD_OK", "No error"},
    {-1, "DDERR_GENERIC", "Generic failure"},
    {-2, "DDERR_INVALIDPARAMS", s_szNoMessage},
    {-3, "DDERR_UNSUPPORTED", "Action not supported"},
    {-100, "DDERR_INVALIDCAPS",
     "One or more of the caps bits passed to the callback are incorrect"},
    {-108, "DDERR_OUTOFMEMORY", s_szNoMessage},
    {-120, "DDERR_INVALIDMODE", s_szNoMessage},
    {-130, "DDERR_INVALIDOBJECT", s_szNoMessage},
    {-145, "DDERR_INVALIDPIXELFORMAT", "Pixel format was invalid as specified."},
    {-150, "DDERR_INVALIDRECT", s_szNoMessage},
    {-160, "DDERR_LOCKEDSURFACES", s_szNoMessage},
    {-170, "DDERR_NO3D", s_szNoMessage},
    {-180, "DDERR_NOALPHAHW", s_szNoMessage},
    {-210, "DDERR_NOCOLORCONVHW", s_szNoMessage},
    {-212, "DDERR_NOCOOPERATIVELEVELSET",
     "Create function called without DirectDraw object method SetCooperativeLevel being called"},
    {-225, "DDERR_NOEXCLUSIVEMODE", s_szNoMessage},
    {-240, "DDERR_NOGDI", "There is no GDI present"},
    {-250, "DDERR_NOMIRRORHW",
     "Operation could not be carried out because there is no hardware present or available."},
    {-255, "DDERR_NOTFOUND", "Request item was not found"},
    {-260, "DDERR_NOOVERLAYHW", s_szNoMessage},
    {-280, "DDERR_NORASTEROPHW", s_szNoMessage},
    {-290, "DDERR_NOROTATEHW", s_szNoMessage},
    {-310, "DDERR_NOSTRETCHHW", s_szNoMessage},
    {-320, "DDERR_NOT8BITCOLOR", s_szNoMessage},
    {-330, "DDERR_NOTEXTUREHW", s_szNoMessage},
    {-335, "DDERR_NOVSYNCHW", s_szNoMessage},
    {-340, "DDERR_NOZBUFFERHW", s_szNoMessage},
    {-360, "DDERR_OUTOFCAPS", s_szNoMessage},
    {-380, "DDERR_OUTOFVIDEOMEMORY", s_szNoMessage},
    {-387, "DDERR_PALETTEBUSY", s_szNoMessage},
    {-430, "DDERR_SURFACEBUSY", s_szNoMessage},
    {-440, "DDERR_SURFACEISOBSCURED", s_szNoMessage},
    {-450, "DDERR_SURFACELOST", s_szNoMessage},
    {-460, "DDERR_SURFACENOTATTACHED", "The requested surface is not attached"},
    {-480, "DDERR_TOOBIGSIZE", s_szNoMessage},
    {-490, "DDERR_TOOBIGWIDTH", s_szNoMessage},
    {-537, "DDERR_VERTICALBLANKINPROGRESS", s_szNoMessage},
    {-540, "DDERR_WASTILLDRAWING",
     "The previous Blt which is transfering information to or from this Surface is incomplete"},
    {-560, "DDERR_XALIGN", "Rectangle provided was not horizontally aligned on a DWORD boundary"},
    {-562, "DDERR_DIRECTDRAWALREADYCREATED", s_szNoMessage},
    {-563, "DDERR_NODIRECTDRAWHW", s_szNoMessage},
    {-564, "DDERR_PRIMARYSURFACEALREADYEXISTS",
     "This process already has created a primary surface"},
    {-570, "DDERR_HWNDSUBCLASSED", s_szNoMessage},
    {-571, "DDERR_HWNDALREADYSET", s_szNoMessage},
    {-573, "DDERR_NOPALETTEHW", "No hardware support for 16 or 256 color palettes"},
    {-581, "DDERR_EXCLUSIVEMODEALREADYSET", s_szNoMessage},
    {-582, "DDERR_NOTFLIPPABLE",
     "An attempt has been made to flip a surface that is not flippable."},
    {-584, "DDERR_LOCKEDSURFACES", s_szNoMessage},
    {-587, "DDERR_WRONGMODE",
     "This surface can not be restored because it was created in a different mode."},
};
// Adding or removing a row must be matched by this count, or the build stops.
static_assert(sizeof(s_aErrors) / sizeof(s_aErrors[0]) == 49, "49 rows");

const DDErrorRow* FindError(long code)
{
    for (const DDErrorRow& r : s_aErrors)
        if (r.code == code)
            return &r;
    return nullptr;
}
} // namespace

// The result is never null: a code without a row gets a fixed text. The strings are constants, not
// to be freed.
const char* CDirectDrawMgr::GetErrorName(long code)
{
    const DDErrorRow* r = FindError(code);
    return r ? r->name : "Unknown Error Code";
}

const char* CDirectDrawMgr::GetErrorMessage(long code)
{
    const DDErrorRow* r = FindError(code);
    return r ? r->message : "Unknown Error Message";
}

// The callback comes first and runs whatever the flags say; the texts are built only when a flag
// asks for them. The result is 1 when message mode wrote the error out, otherwise 0, and the
// callback does not influence it.
int CDirectDrawMgr::ReportError(const char* file, int line, long code)
{
    if (s_bBeepErrors)
    {
        // The system beep has no counterpart here.
    }
    if (s_pErrCallback)
        s_pErrCallback(s_pCallbackInfo, file, line, code);
    int result = 0;
    if (s_bTraceErrors || s_bMessageErrors || s_bAssertErrors)
    {
        const char* name = GetErrorName(code);
        const char* message = GetErrorMessage(code);
        // Only the low 16 bits are printed, as a positive number: code -450 shows up as 65086.
        unsigned number = (unsigned)(code & 0xFFFF);
        // The position is printed only with a file name and a line above zero; the short overload
        // passes neither.
        bool withPos = file && line > 0;
        if (s_bTraceErrors)
        {
            if (withPos)
                std::snprintf(s_szLastErrorText, sizeof(s_szLastErrorText),
                              "%s, line %i: %s (%i) - %s\n", file, line, name, (int)number,
                              message);
            else
                std::snprintf(s_szLastErrorText, sizeof(s_szLastErrorText), "%s (%i) - %s\n", name,
                              (int)number, message);
            // Goes through "%s" because a file name in the text could contain percent signs, which
            // would otherwise be read as format directives.
            DDbgTrace("%s", s_szLastErrorText);
        }
        if (s_bMessageErrors)
        {
            // A local buffer keeps the message layout out of s_szLastErrorText, which holds the
            // one-line trace form.
            char text[512];
            if (withPos)
                std::snprintf(text, sizeof(text), "%s, line %i\n\n%s (%i)\n\n%s", file, line, name,
                              (int)number, message);
            else
                std::snprintf(text, sizeof(text), "%s (%i)\n\n%s", name, (int)number, message);
            // No message box on this layer: the text goes to the standard error stream.
            std::fprintf(stderr, "DirectDrawMgr: %s\n", text);
            result = 1;
        }
    }
    return result;
}

int CDirectDrawMgr::ReportError(long code)
{
    return ReportError(nullptr, 0, code);
}
