/*
 * Keeps a table of 256 colours and copies ranges of it to a device palette when there is one. The
 * loaders turn their input into 256 entries and meet in one Init, which fills both the working and
 * the saved table. Range calls change the working table first and then the device, so the table
 * stays current even if the device refuses. A timed fade copies the table as its starting point,
 * is moved on by repeated UpdateFade calls, and finishes in EndFade, which sets the exact target
 * colours. The manager pointer is shared by all palettes and is used to wait for the vertical
 * blank.
 */
#include "kel32/libs/DDrawMgr/DirectPal.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "platform/PlatTime.h"
#include "MacUtils/Win32/Win32.h"

CDirectDrawMgr* CDirectPal::s_pDirectDrawMgr = nullptr;

CDirectPal::CDirectPal()
{
    m_posID = nullptr;
    m_pPalette = nullptr;
    m_pColors = nullptr;
    m_pSavedColors = nullptr;
    m_pFadeEntries = nullptr;
    m_pFadeStart = nullptr;
    m_byFadeRgb[0] = m_byFadeRgb[1] = m_byFadeRgb[2] = 0;
    m_dwFadeDuration = 0;
    m_dwFadeStart = 0;
    m_dwFadeLastStep = 0;
    m_nFadeFirst = 0;
    m_nFadeCount = 0;
    m_bFading = 0;
}

CDirectPal::~CDirectPal()
{
    Term();
}

// Drops a running fade where it stands, without moving on to its target. It can be called
// repeatedly, as the pointers are nulled and deleting null does nothing.
void CDirectPal::Term()
{
    m_posID = nullptr;
    m_pPalette = nullptr;
    delete[] m_pColors;
    delete[] m_pSavedColors;
    delete[] m_pFadeStart;
    m_pColors = m_pSavedColors = m_pFadeStart = nullptr;
    // The fade targets belong to the caller, so the pointer is cleared but not deleted.
    m_pFadeEntries = nullptr;
    m_bFading = 0;
}

// Needs 256 entries. They must not lie in this palette's own tables, because Term frees those
// before the copy is made. A return of 0 does not mean an empty palette: once both tables are
// allocated they are filled, even if the device then fails.
int CDirectPal::Init(DIRECTDRAW2* dd, PALETTEENTRY* entries, unsigned long flags)
{
    if (!entries)
        return 0;
    Term();
    m_pColors = new (std::nothrow) PALETTEENTRY[256];
    m_pSavedColors = new (std::nothrow) PALETTEENTRY[256];
    if (!m_pColors || !m_pSavedColors)
        return 0;
    std::memmove(m_pColors, entries, 256 * sizeof(PALETTEENTRY));
    // Saving the first colours here lets RestoreColors work without an earlier SaveColors.
    std::memcpy(m_pSavedColors, m_pColors, 256 * sizeof(PALETTEENTRY));
    if (!dd)
        return 0;
    HRESULT hr = dd->CreatePalette((DWORD)flags, m_pColors, &m_pPalette, nullptr);
    if (hr != DD_OK)
    {
        DDMGR_REPORT(hr);
        m_pPalette = nullptr;
        return 0;
    }
    return 1;
}

// Expects 768 bytes, three per colour in the order red, green, blue; entry 2 comes from bytes 6, 7
// and 8.
int CDirectPal::Init(DIRECTDRAW2* dd, unsigned char* rgb, unsigned long flags)
{
    if (!rgb)
        return 0;
    PALETTEENTRY e[256];
    for (int i = 0; i < 256; ++i)
        e[i] = PALETTEENTRY{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 0};
    return Init(dd, e, flags);
}

// Chooses the loader by what follows the last dot, ignoring case, so "a.b.pcx" is read as PCX. Any
// other name, or a null path, is passed to InitRes.
int CDirectPal::Init(DIRECTDRAW2* dd, const char* path, unsigned long flags)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (dot && _stricmp(dot, ".BMP") == 0)
        return InitBmp(dd, path, flags);
    if (dot && _stricmp(dot, ".PCX") == 0)
        return InitPcx(dd, path, flags);
    if (dot && _stricmp(dot, ".PAL") == 0)
        return InitRaw(dd, path, flags);
    return InitRes(dd, path, flags);
}

bool DDrawMgr_ReadFileBytes(const char* path, bool fromEnd, unsigned char* buf, size_t n)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return false;
    // Seeking back n bytes from the end fails when the file is shorter than that, and a short read
    // fails the count test. On failure buf may be partly written and should not be used.
    bool ok = (!fromEnd || std::fseek(f, -(long)n, SEEK_END) == 0) && std::fread(buf, 1, n, f) == n;
    std::fclose(f);
    return ok;
}

int CDirectPal::InitRaw(DIRECTDRAW2* dd, const char* path, unsigned long flags)
{
    unsigned char rgb[768];
    return DDrawMgr_ReadFileBytes(path, false, rgb, sizeof(rgb)) ? Init(dd, rgb, flags) : 0;
}

// Takes the colour table at byte 54 and reads all 256 entries of it. No header field is examined,
// so the file must have this layout, and one shorter than 1078 bytes is refused.
int CDirectPal::InitBmp(DIRECTDRAW2* dd, const char* path, unsigned long flags)
{
    unsigned char data[54 + 1024]; // the headers, then the colour table
    if (!DDrawMgr_ReadFileBytes(path, false, data, sizeof(data)))
        return 0;
    const unsigned char* table = data + 54;
    PALETTEENTRY e[256];
    // BMP stores blue, green, red and a spare byte. Entry 1 lies at table bytes 4 to 7, so its red
    // is byte 6, its green byte 5 and its blue byte 4.
    for (int i = 0; i < 256; ++i)
        e[i] = PALETTEENTRY{table[i * 4 + 2], table[i * 4 + 1], table[i * 4], 0};
    return Init(dd, e, flags);
}

// A 256-colour PCX file keeps its palette in the last 768 bytes, hence the read from the end.
int CDirectPal::InitPcx(DIRECTDRAW2* dd, const char* path, unsigned long flags)
{
    unsigned char rgb[768];
    return DDrawMgr_ReadFileBytes(path, true, rgb, sizeof(rgb)) ? Init(dd, rgb, flags) : 0;
}

int CDirectPal::InitPcx(DIRECTDRAW2* dd, unsigned char* data, unsigned long length,
                        unsigned long flags)
{
    // The length test keeps the subtraction below from pointing in front of the buffer; exactly
    // 768 bytes counts as a bare palette.
    if (!data || length < 768)
        return 0;
    return Init(dd, data + length - 768, flags);
}

int CDirectPal::InitRes(DIRECTDRAW2* dd, const char* name, unsigned long flags)
{
    DDraw_DebuggerBreak();
    return 0;
}

// Updates the table, waits for the vertical blank, then updates the device, so the visible colours
// change between frames. Without a device palette the result is DDERR_GENERIC, yet the table has
// already changed. From entry 250, 6 colours fit and 7 are refused.
HRESULT CDirectPal::SetEntries(unsigned long flags, int first, int count, PALETTEENTRY* entries)
{
    if (!m_pColors || !entries || first < 0 || count < 0 || first + count > 256)
        return DDERR_INVALIDPARAMS;
    // The source may overlap the table, for instance when a caller passes a pointer from
    // GetColors, so memmove is needed.
    std::memmove(m_pColors + first, entries, (size_t)count * sizeof(PALETTEENTRY));
    WaitForVerticalBlank();
    if (!m_pPalette)
        return DDERR_GENERIC;
    return m_pPalette->SetEntries((DWORD)flags, (DWORD)first, (DWORD)count, m_pColors + first);
}

HRESULT CDirectPal::SetColorRange(int first, int count, PALETTEENTRY* entries, unsigned long flags)
{
    return SetEntries(flags, first, count, entries);
}

// Sets count entries from first, entry i made by entryAt(i).
template <class EntryAt>
static HRESULT SetEntriesFrom(CDirectPal* pal, unsigned long flags, int first, int count,
                              EntryAt entryAt)
{
    // Callers check that count is 0 to 256 before coming here, as it sizes this array; SetEntries
    // checks first. A count of 0 still allocates one element.
    PALETTEENTRY* e = new (std::nothrow) PALETTEENTRY[count ? count : 1];
    if (!e)
        return -2;
    for (int i = 0; i < count; ++i)
        e[i] = entryAt(i);
    HRESULT hr = pal->SetEntries(flags, first, count, e);
    delete[] e;
    return hr;
}

HRESULT CDirectPal::SetColorRange(int first, int count, unsigned char* rgb, unsigned long flags)
{
    if (!rgb || count < 0 || count > 256)
        return DDERR_INVALIDPARAMS;
    return SetEntriesFrom(this, flags, first, count,
                          [rgb](int i) {
                              return PALETTEENTRY{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 0};
                          });
}

HRESULT CDirectPal::SetColorRange(int first, int count, RGBQUAD* quads, unsigned long flags)
{
    if (!quads || count < 0 || count > 256)
        return DDERR_INVALIDPARAMS;
    return SetEntriesFrom(
        this, flags, first, count,
        [quads](int i) {
            return PALETTEENTRY{quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue, 0};
        });
}

// False for a null table too, which is how the range calls refuse a palette whose Init never got
// as far as allocating.
static bool RangeOk(PALETTEENTRY* colors, int first, int count)
{
    return colors && first >= 0 && count >= 0 && first + count <= 256;
}

// Hands a range of the colour table to the device palette.
static HRESULT HandToDevice(DIRECTDRAWPALETTE* pal, PALETTEENTRY* colors, int first, int count)
{
    // Unlike SetEntries this does not wait for the vertical blank. The caller has already changed
    // the table, so a failure here is reported but undoes nothing.
    HRESULT hr =
        pal ? pal->SetEntries(0, (DWORD)first, (DWORD)count, colors + first) : DDERR_GENERIC;
    if (hr != DD_OK)
        DDMGR_REPORT(hr);
    return hr;
}

HRESULT CDirectPal::SetRangeToRgb(int first, int count, unsigned char r, unsigned char g,
                                  unsigned char b, unsigned long flags)
{
    if (!RangeOk(m_pColors, first, count))
        return DDERR_INVALIDPARAMS;
    for (int i = first; i < first + count; ++i)
    {
        // The flags byte of each entry is left as it was; the overload taking a PALETTEENTRY
        // clears it.
        m_pColors[i].peRed = r;
        m_pColors[i].peGreen = g;
        m_pColors[i].peBlue = b;
    }
    return HandToDevice(m_pPalette, m_pColors, first, count);
}

HRESULT CDirectPal::SetRangeToRgb(int first, int count, PALETTEENTRY colour)
{
    if (!RangeOk(m_pColors, first, count))
        return DDERR_INVALIDPARAMS;
    for (int i = first; i < first + count; ++i)
        m_pColors[i] = PALETTEENTRY{colour.peRed, colour.peGreen, colour.peBlue, 0};
    return HandToDevice(m_pPalette, m_pColors, first, count);
}

// Moves each colour the given percentage of the way to the target: red 200 towards 100 at 25
// percent becomes 200 + 25 * -100 / 100 = 175. It starts from the current table, so repeated calls
// add up: a second 25 percent gives 157. Keep percent within 0 to 100, since larger steps can
// leave the byte range and wrap.
HRESULT CDirectPal::ScaleRangeToRgb(int percent, int first, int count, unsigned char r,
                                    unsigned char g, unsigned char b)
{
    if (!RangeOk(m_pColors, first, count))
        return DDERR_INVALIDPARAMS;
    for (int i = first; i < first + count; ++i)
    {
        PALETTEENTRY& e = m_pColors[i];
        e.peRed = (BYTE)(e.peRed + percent * ((int)r - e.peRed) / 100);
        e.peGreen = (BYTE)(e.peGreen + percent * ((int)g - e.peGreen) / 100);
        e.peBlue = (BYTE)(e.peBlue + percent * ((int)b - e.peBlue) / 100);
    }
    return HandToDevice(m_pPalette, m_pColors, first, count);
}

// Reads the colours back from the device palette, not from m_pColors, and so fails without a
// device.
HRESULT CDirectPal::SaveColors()
{
    if (!m_pSavedColors)
    {
        m_pSavedColors = new (std::nothrow) PALETTEENTRY[256];
        if (!m_pSavedColors)
            return DDERR_OUTOFMEMORY;
    }
    HRESULT hr = m_pPalette ? m_pPalette->GetEntries(0, 0, 256, m_pSavedColors) : DDERR_GENERIC;
    if (hr != DD_OK)
        DDMGR_REPORT(hr);
    return hr;
}

HRESULT CDirectPal::RestoreColors(unsigned long flags)
{
    // Having nothing saved counts as success, not as an error.
    if (!m_pSavedColors)
        return 0;
    return SetEntries(flags, 0, 256, m_pSavedColors);
}

// Sets the fade range to start + elapsed * (target - start) / duration.
void CDirectPal::SetRangeFromStart(unsigned long elapsed, unsigned long duration)
{
    // The duration is a divisor, so zero must stop here.
    if (!m_pColors || !m_pFadeStart || duration == 0)
        return;
    for (int i = m_nFadeFirst; i < m_nFadeFirst + m_nFadeCount; ++i)
    {
        // Target entries are indexed by palette position, not from the start of the range: a fade
        // of entries 10 to 19 reads targets 10 to 19. Without an entry table all use the one fade
        // colour.
        int tr = m_pFadeEntries ? m_pFadeEntries[i].peRed : m_byFadeRgb[0];
        int tg = m_pFadeEntries ? m_pFadeEntries[i].peGreen : m_byFadeRgb[1];
        int tb = m_pFadeEntries ? m_pFadeEntries[i].peBlue : m_byFadeRgb[2];
        const PALETTEENTRY& s = m_pFadeStart[i];
        // Signed 64-bit values are needed because the difference can be negative and unsigned
        // arithmetic would turn it into a huge number. Start 200, target 100, at 250 of 1000 ms:
        // 200 + 250 * -100 / 1000 = 175. Working from the start colours keeps rounding from piling
        // up over the steps.
        long long e = (long long)elapsed, d = (long long)duration;
        m_pColors[i].peRed = (BYTE)(s.peRed + e * (tr - s.peRed) / d);
        m_pColors[i].peGreen = (BYTE)(s.peGreen + e * (tg - s.peGreen) / d);
        m_pColors[i].peBlue = (BYTE)(s.peBlue + e * (tb - s.peBlue) / d);
    }
    HandToDevice(m_pPalette, m_pColors, m_nFadeFirst, m_nFadeCount);
}

// Blocks the calling thread until the fade is over. Null entries are refused here because
// StartRangeFade would take them as a fade to the single stored colour.
void CDirectPal::FadeRangeToColors(int first, int count, PALETTEENTRY* entries, unsigned long ms)
{
    if (!RangeOk(m_pColors, first, count) || !entries)
        return;
    StartRangeFade(first, count, entries, ms);
    while (UpdateFade())
        plat::SleepMs(1);
}

void CDirectPal::FadeRangeToRgb(int first, int count, unsigned char r, unsigned char g,
                                unsigned char b, unsigned long ms)
{
    if (!RangeOk(m_pColors, first, count))
        return;
    StartRangeFade(first, count, r, g, b, ms);
    while (UpdateFade())
        plat::SleepMs(1);
}

// Returns 1 while the fade runs. A duration of 0 sets the target at once and returns 0, which is
// also the result for a bad range or failed allocation. The entries pointer is kept, not copied,
// so the array must outlive the fade and reach up to first + count.
int CDirectPal::StartRangeFade(int first, int count, PALETTEENTRY* entries, unsigned long ms)
{
    // A fade still running is brought to its end first, so the table copied below is settled.
    EndFade();
    if (!RangeOk(m_pColors, first, count))
        return 0;
    if (m_pPalette)
    {
        PALETTEENTRY tmp[256];
        if (m_pPalette->GetEntries(0, 0, 256, tmp) != DD_OK)
            DDMGR_REPORT(DDERR_GENERIC);
    }
    else
    {
        DDMGR_REPORT(DDERR_GENERIC);
    }
    m_nFadeFirst = first;
    m_nFadeCount = count;
    m_dwFadeDuration = ms;
    m_dwFadeStart = plat::TickMs();
    // A value no normal first step has, so that the step at 0 ms is not taken for one already
    // done.
    m_dwFadeLastStep = 0xFFFFFFFFul;
    m_pFadeEntries = entries;
    if (!m_pFadeStart)
    {
        m_pFadeStart = new (std::nothrow) PALETTEENTRY[256];
        if (!m_pFadeStart)
            return 0;
    }
    // The start colours must be in place before m_bFading is set, as each step interpolates from
    // them.
    std::memcpy(m_pFadeStart, m_pColors, 256 * sizeof(PALETTEENTRY));
    m_bFading = 1;
    return UpdateFade();
}

int CDirectPal::StartRangeFade(int first, int count, unsigned char r, unsigned char g,
                               unsigned char b, unsigned long ms)
{
    m_byFadeRgb[0] = r;
    m_byFadeRgb[1] = g;
    m_byFadeRgb[2] = b;
    // The null table tells the steps and EndFade to use m_byFadeRgb for the whole range.
    return StartRangeFade(first, count, (PALETTEENTRY*)nullptr, ms);
}

// To be called again and again until it returns 0. Colours follow the clock, not the number of
// calls, so slow callers see fewer steps but the same length of fade.
int CDirectPal::UpdateFade()
{
    if (!m_bFading)
        return 0;
    // The 32-bit subtraction survives a wrap of the tick counter: from start 4294967290 to tick 10
    // it gives 16 ms.
    unsigned long elapsed = (unsigned long)(uint32_t)(plat::TickMs() - (uint32_t)m_dwFadeStart);
    if (elapsed >= m_dwFadeDuration)
    {
        EndFade();
        return 0;
    }
    // Several calls within one millisecond would compute the same colours, so the device is
    // spared.
    if (elapsed == m_dwFadeLastStep)
        return 1;
    SetRangeFromStart(elapsed, m_dwFadeDuration);
    m_dwFadeLastStep = elapsed;
    return 1;
}

// Returns 1 when there was no fade to end and 0 when one was finished. The targets are written
// directly, so the final colours are exact whatever step came last.
int CDirectPal::EndFade()
{
    if (!m_bFading)
        return 1;
    m_bFading = 0;
    if (m_pFadeEntries)
    {
        // The targets are read at the palette's own indices, as the steps read them.
        SetColorRange(m_nFadeFirst, m_nFadeCount, m_pFadeEntries + m_nFadeFirst, 0);
        m_pFadeEntries = nullptr;
    }
    else
    {
        PALETTEENTRY c = {m_byFadeRgb[0], m_byFadeRgb[1], m_byFadeRgb[2], 0};
        SetRangeToRgb(m_nFadeFirst, m_nFadeCount, c);
    }
    return 0;
}

HRESULT CDirectPal::WaitForVerticalBlank()
{
    // Without a manager there is nothing to wait on; SetEntries ignores this result and goes
    // ahead.
    if (!s_pDirectDrawMgr)
        return -2;
    return s_pDirectDrawMgr->WaitForVerticalBlank(1, nullptr);
}

int CDirectPal::ForceIdentity()
{
    DDraw_DebuggerBreak();
    return 1;
}

int CDirectPal::ClearSystemPalette()
{
    DDraw_DebuggerBreak();
    return 0;
}

void CDirectPal::TraceColors()
{
    // Reads from the device palette, so the list shows what the device holds rather than the
    // working table.
    PALETTEENTRY e[256];
    HRESULT hr = m_pPalette ? m_pPalette->GetEntries(0, 0, 256, e) : DDERR_GENERIC;
    if (hr != DD_OK)
    {
        DDMGR_REPORT(hr);
        return;
    }
    for (int i = 0; i < 256; ++i)
        CDirectDrawMgr::DDbgTrace("%i: %i %i %i %i\n", i, e[i].peRed, e[i].peGreen, e[i].peBlue,
                                  e[i].peFlags);
}
