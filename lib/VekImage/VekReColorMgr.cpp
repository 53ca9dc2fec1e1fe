/*
 * Builds recolours from the "recolor" entries of an info store and hands them out by name. Two
 * lists share the work: the user list owns each recolour made by CreateReColor or
 * CloneDirectSurfReColor, while the named list only ties names to recolours and never frees them.
 * Init reads the single recolours first and then the "multi" entries, which become chains of
 * clones. GetReColor answers only between Init and Term, and Term frees both lists, so pointers
 * handed out earlier are dead after it.
 */
#include "lib/VekImage/VekReColorMgr.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRandom/VekMath.h"
#include "lib/VekStd/VekString.h"
#include "MacUtils/Win32/Win32.h"

namespace
{

// The value text without surrounding blanks, copied into buf.
const char* Trimmed(const char* text, char* buf, size_t size)
{
    // Null stays null, but a text of blanks gives an empty string, so callers test name[0] as
    // well. Text too long for buf is cut: names and references both use 256 bytes, so a long name
    // is cut alike in both places and still matches.
    if (!text)
        return nullptr;
    while (*text == ' ' || *text == '\t')
        ++text;
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\r' ||
                     text[n - 1] == '\n'))
        --n;
    if (n >= size)
        n = size - 1;
    std::memcpy(buf, text, n);
    buf[n] = 0;
    return buf;
}

// Three blank-separated numbers, each clamped; a missing key or number reads as 0.
void ReadThree(const CVekInfoElem* e, const char* key, int out[3], int low, int high)
{
    const char* text = e->GetVal(key, nullptr);
    int pos = 0;
    for (int i = 0; i < 3; ++i)
        out[i] = CVekMath::Clamp(text ? VekParseInt(text, pos) : 0, low, high);
}

uint32_t ReadRGB(const CVekInfoElem* e, const char* key)
{
    const char* text = e->GetVal(key, nullptr);
    int pos = 0;
    return text ? VekParseRGB(text, pos) : 0;
}

bool IsReference(const char* name)
{
    // Something must follow the word: "recolor1" and "ReColorA" are references, "recolor" alone is
    // not.
    return name && std::strlen(name) > 7 && _strnicmp(name, "recolor", 7) == 0;
}

// Puts r on the user list; when that fails, r is deleted and the result is null.
CDirectSurfReColor* TrackUser(CVekUserReColorList& list, CDirectSurfReColor* r)
{
    if (!r)
        return nullptr;
    CVekUserReColorElem* e = new (std::nothrow) CVekUserReColorElem(r);
    if (!e)
    {
        CVekReColorMgr::DeleteReColor(r);
        return nullptr;
    }
    list.Insert(e);
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Elements and lists

CVekReColorElem::CVekReColorElem() : m_pName(nullptr), m_pReColor(nullptr)
{
    m_pNext = m_pPrev = nullptr;
}

CVekReColorElem::~CVekReColorElem()
{
    // The recolours are left alone: they belong to the user list, and deleting them here would
    // free them twice.
    std::free(m_pName);
}

bool CVekReColorElem::SetName(const char* name)
{
    // The old name goes first, so name must not be the string this element already holds. After
    // null or a failed allocation the element has no name and the result is false.
    std::free(m_pName);
    m_pName = nullptr;
    if (name)
    {
        size_t n = std::strlen(name) + 1;
        m_pName = (char*)std::malloc(n);
        if (m_pName)
            std::memcpy(m_pName, name, n);
    }
    return m_pName != nullptr;
}

void CVekReColorElem::AddReColor(CDirectSurfReColor* recolor)
{
    if (!recolor)
        return;
    // Cuts off whatever followed the recolour before, so one recolour is added at a time and the
    // chain keeps the order of adding. It must not be in another chain, which would lose its tail.
    recolor->SetNext(nullptr);
    if (!m_pReColor)
    {
        m_pReColor = recolor;
        return;
    }
    CDirectSurfReColor* last = m_pReColor;
    while (last->GetNext())
        last = last->GetNext();
    last->SetNext(recolor);
}

CVekReColorElem* CVekReColorList::FindByName(const char* name) const
{
    if (!name)
        return nullptr;
    // Case is ignored and elements without a name are passed over. Of two with the same name, the
    // one nearer the front of the list is found.
    for (CVekReColorElem* e = GetFirst(); e; e = e->Next())
        if (e->GetName() && _stricmp(e->GetName(), name) == 0)
            return e;
    return nullptr;
}

CVekUserReColorElem::~CVekUserReColorElem()
{
    // This is where an owned recolour dies, so deleting the list element is enough to free it.
    CVekReColorMgr::DeleteReColor(m_pReColor);
}

CVekUserReColorElem* CVekUserReColorList::FindByReColor(CDirectSurfReColor* recolor) const
{
    if (!recolor)
        return nullptr;
    for (CVekUserReColorElem* e = GetFirst(); e; e = e->Next())
        if (e->GetReColor() == recolor)
            return e;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The manager

CVekReColorMgr::CVekReColorMgr() : m_bInitialized(0) {}

CVekReColorMgr::~CVekReColorMgr()
{
    if (m_bInitialized)
        Term();
}

void CVekReColorMgr::Term()
{
    if (!m_bInitialized)
        return;
    // Each element leaves the list before it is deleted, so GetFirst moves on to the next one. The
    // named elements go first because they point at recolours that the second loop frees.
    while (CVekReColorElem* e = m_lstNamed.GetFirst())
    {
        m_lstNamed.Delete(e);
        delete e;
    }
    while (CVekUserReColorElem* e = m_lstUser.GetFirst())
    {
        m_lstUser.Delete(e);
        delete e;
    }
    m_bInitialized = 0;
}

void CVekReColorMgr::DeleteReColor(CDirectSurfReColor* recolor)
{
    if (!recolor)
        return;
    // Deletes through the type that GetType reports, so the destructor of the created class runs
    // without relying on a virtual one in the base.
    switch (recolor->GetType())
    {
    case RECOLOR_RANGEMAP: delete static_cast<CDirectSurfReColorRangeMap*>(recolor); break;
    case RECOLOR_RGBSELECT: delete static_cast<CDirectSurfReColorRGBSelect*>(recolor); break;
    default: delete recolor; break;
    }
}

CDirectSurfReColor* CVekReColorMgr::Internal_CreateReColor(int kind)
{
    if (kind == RECOLOR_RANGEMAP)
        return new (std::nothrow) CDirectSurfReColorRangeMap();
    if (kind == RECOLOR_RGBSELECT)
        return new (std::nothrow) CDirectSurfReColorRGBSelect();
    return nullptr;
}

CDirectSurfReColor* CVekReColorMgr::Internal_CloneDirectSurfReColor(CDirectSurfReColor* recolor)
{
    if (!recolor)
        return nullptr;
    CDirectSurfReColor* copy = nullptr;
    if (recolor->GetType() == RECOLOR_RANGEMAP)
        copy = new (std::nothrow)
            CDirectSurfReColorRangeMap(*static_cast<CDirectSurfReColorRangeMap*>(recolor));
    else if (recolor->GetType() == RECOLOR_RGBSELECT)
        copy = new (std::nothrow)
            CDirectSurfReColorRGBSelect(*static_cast<CDirectSurfReColorRGBSelect*>(recolor));
    // A copy must not stay linked to the original's successor. So cloning the head of a chain
    // gives that one recolour, not the whole chain.
    if (copy)
        copy->SetNext(nullptr);
    return copy;
}

CDirectSurfReColor* CVekReColorMgr::CreateReColor(int kind)
{
    // Does not ask for m_bInitialized, because Init creates its recolours through here before it
    // sets the flag.
    return TrackUser(m_lstUser, Internal_CreateReColor(kind));
}

CDirectSurfReColor* CVekReColorMgr::CloneDirectSurfReColor(CDirectSurfReColor* recolor)
{
    return TrackUser(m_lstUser, Internal_CloneDirectSurfReColor(recolor));
}

void CVekReColorMgr::FreeReColor(CDirectSurfReColor* recolor)
{
    // Null and recolours not on the user list are ignored. Those from GetReColor are on it too,
    // but must not be freed here: their named element would keep pointing at them.
    CVekUserReColorElem* e = m_lstUser.FindByReColor(recolor);
    if (!e)
        return;
    m_lstUser.Delete(e);
    delete e;
}

CDirectSurfReColor* CVekReColorMgr::GetReColor(const char* name)
{
    if (!m_bInitialized)
        return nullptr;
    CVekReColorElem* e = m_lstNamed.FindByName(name);
    return e ? e->GetReColor() : nullptr;
}

void CVekReColorMgr::Internal_ComputeReColorRangeMapFromLowHighRGB_OneColor(int fromA, int fromB,
                                                                            unsigned char* table,
                                                                            int toLow, int toHigh)
{
    if (!table)
        return;
    // The source ends may come in either order, but toLow and toHigh are not swapped along with
    // them. Both source ends are included, and table entries outside them keep their values.
    int lo = CVekMath::Clamp(fromA < fromB ? fromA : fromB, 0, 255);
    int hi = CVekMath::Clamp(fromA < fromB ? fromB : fromA, 0, 255);
    toLow = CVekMath::Clamp(toLow, 0, 255);
    toHigh = CVekMath::Clamp(toHigh, 0, 255);
    for (int i = lo; i <= hi; ++i)
        table[i] = (unsigned char)CVekMath::ScaleToRange(lo, hi, toLow, toHigh, i);
}

void CVekReColorMgr::ComputeReColorRangeMapFromLowHighRGB(CDirectSurfReColorRangeMap* map,
                                                          unsigned long toLow, unsigned long toHigh)
{
    if (!map)
        return;
    CDirectSurfReColorComplexRangeMapColor& c = map->m_Color;
    // The lowest byte belongs to channel 0: a toLow of 0x112233 gives 0x33, 0x22 and 0x11 to
    // channels 0, 1 and 2. The map's own from values must be set before.
    for (int ch = 0; ch < 3; ++ch)
        Internal_ComputeReColorRangeMapFromLowHighRGB_OneColor(
            c.m_byFromLow[ch], c.m_byFromHigh[ch], c.m_byMap[ch], (int)((toLow >> (8 * ch)) & 0xFF),
            (int)((toHigh >> (8 * ch)) & 0xFF));
}

bool CVekReColorMgr::AddNamed(const char* name, CDirectSurfReColor* recolor)
{
    CVekReColorElem* e = new (std::nothrow) CVekReColorElem();
    if (!e)
        return false;
    // On failure the recolour is not lost: it is already on the user list and is freed with it.
    if (!e->SetName(name))
    {
        delete e;
        return false;
    }
    e->AddReColor(recolor);
    m_lstNamed.Insert(e);
    return true;
}

int CVekReColorMgr::Init(CVekInfo* store)
{
    if (m_bInitialized)
        return 0;
    // Initialised with what was read so far: running out of memory ends the reading at once.
    auto EndInit = [this]()
    {
        m_bInitialized = 1;
        return 1;
    };
    // A null store or one without this type still leaves an initialised manager, just with no
    // names.
    CVekInfoType* type = store ? store->GetType("recolor") : nullptr;
    if (!type)
        return EndInit();
    char name[256], kind[64];
    // First pass, the single recolours. Entries without a name or type are skipped, and so are
    // unknown types, among them "multi", which has to wait.
    for (CVekInfoElem* e = type->GetFirstElem(); e; e = e->Next())
    {
        if (!Trimmed(e->GetVal("name", nullptr), name, sizeof(name)) || !name[0] ||
            !Trimmed(e->GetVal("type", nullptr), kind, sizeof(kind)))
            continue;
        bool linear = _stricmp(kind, "rangemap_linear") == 0,
             raw = _stricmp(kind, "rangemap_raw") == 0;
        CDirectSurfReColor* made = nullptr;
        if (linear || raw)
        {
            CDirectSurfReColorRangeMap* map =
                static_cast<CDirectSurfReColorRangeMap*>(CreateReColor(RECOLOR_RANGEMAP));
            if (!map)
                return EndInit();
            int low[3], high[3];
            ReadThree(e, "fromlow", low, 0, 255);
            ReadThree(e, "fromhigh", high, 0, 255);
            for (int c = 0; c < 3; ++c)
            {
                map->m_Color.m_byFromLow[c] = (uint8_t)low[c];
                map->m_Color.m_byFromHigh[c] = (uint8_t)high[c];
            }
            if (linear)
            {
                // Reads the source range back from the map, so the loop above must have filled it
                // in.
                ComputeReColorRangeMapFromLowHighRGB(map, ReadRGB(e, "tolow"),
                                                     ReadRGB(e, "tohigh"));
            }
            else
            {
                static const char* const s_aKeys[3] = {"red", "green", "blue"};
                for (int c = 0; c < 3; ++c)
                {
                    const char* text = e->GetVal(s_aKeys[c], nullptr);
                    int pos = 0;
                    // The text holds numbers only for the entries in the range, the first one for
                    // entry low. With a range of 10 to 12, "5 300 7" sets entry 10 to 5, entry 11
                    // to 255 after clamping, and entry 12 to 7. If low is above high, nothing is
                    // read.
                    for (int i = low[c]; i <= high[c]; ++i)
                        map->m_Color.m_byMap[c][i] =
                            (uint8_t)CVekMath::Clamp(text ? VekParseInt(text, pos) : 0, 0, 255);
                }
            }
            made = map;
        }
        else if (_stricmp(kind, "rgbselect") == 0)
        {
            CDirectSurfReColorRGBSelect* sel =
                static_cast<CDirectSurfReColorRGBSelect*>(CreateReColor(RECOLOR_RGBSELECT));
            if (!sel)
                return EndInit();
            int select[3], color[3], add[3];
            ReadThree(e, "select", select, 0, 63);
            ReadThree(e, "color", color, 0, 255);
            ReadThree(e, "add", add, -255, 255);
            for (int c = 0; c < 3; ++c)
            {
                sel->m_bySelect[c] = (uint8_t)select[c];
                sel->m_byColor[c] = (uint8_t)color[c];
                sel->m_nAdd[c] = (int16_t)add[c];
            }
            const char* divisor = e->GetVal("divisor", nullptr);
            // A given divisor of 0 or less becomes 1. Without the key it is the sum of the select
            // numbers: 2, 5 and 1 give 8.
            sel->m_wDivisor = divisor ? (uint16_t)CVekMath::Clamp(std::atoi(divisor), 1, 65535)
                                      : (uint16_t)(select[0] + select[1] + select[2]);
            made = sel;
        }
        else
        {
            continue;
        }
        if (!AddNamed(name, made))
            return EndInit();
    }
    // Second pass, so that a "multi" entry can refer to a single recolour that stands after it in
    // the store.
    for (CVekInfoElem* e = type->GetFirstElem(); e; e = e->Next())
    {
        if (!Trimmed(e->GetVal("name", nullptr), name, sizeof(name)) || !name[0] ||
            !Trimmed(e->GetVal("type", nullptr), kind, sizeof(kind)) ||
            _stricmp(kind, "multi") != 0)
            continue;
        CVekReColorElem* chain = new (std::nothrow) CVekReColorElem();
        if (!chain || !chain->SetName(name))
        {
            delete chain;
            return EndInit();
        }
        char ref[256];
        for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
        {
            if (!IsReference(p->GetName()) || !Trimmed(p->GetVal(""), ref, sizeof(ref)))
                continue;
            CVekReColorElem* found = m_lstNamed.FindByName(ref);
            if (!found || !found->GetReColor())
                continue;
            // A recolour has only one link to a next one. Chaining the named original would
            // lengthen that recolour for everyone who asks for it by name, and its use in a second
            // chain would break the first; a clone has a link of its own.
            CDirectSurfReColor* clone = CloneDirectSurfReColor(found->GetReColor());
            if (clone)
                chain->AddReColor(clone);
        }
        // A chain in which no reference was found is dropped, so its name stays unknown. Deleting
        // the element frees only its name.
        if (chain->GetReColor())
            m_lstNamed.Insert(chain);
        else
            delete chain;
    }
    return EndInit();
}
