// Attribute tiles ("trops"): the attribute of every pixel of a main-plane
// tile and the nearest attribute border in each direction.
#pragma once

#include "MacUtils/Mfc/Object.h"
#include "MacUtils/Win32/WinTypes.h"

// Trop kinds.
#define TROPTYPE_DOUBLE 2

// Common interface of the trop kinds. CWorldMgr reads the kind from the record, creates the
// object, calls Init() and then keeps it by base pointer. Coordinates are relative to the tile's
// top left pixel.
class CBaseTrop : public CObject
{
public:
    CBaseTrop() : m_nWidth(0), m_nHeight(0) {}
    // Virtual because CWorldMgr deletes trops through this base.
    virtual ~CBaseTrop() {}

    // The record holds at least GetSizeOf() bytes.
    virtual BOOL Init(const unsigned char* record) = 0;
    virtual void Term() {}
    virtual int GetType() = 0;
    virtual DWORD GetAttrib(int x, int y) = 0;
    // Size of the stored record in bytes; CWorldMgr::AddTrops() steps by it to reach the next
    // record.
    virtual int GetSizeOf() = 0;
    // FALSE means no border in that direction, and CDoubleTrop then leaves both outputs unwritten.
    // Otherwise they receive the nearest pixel across the border and its attribute.
    virtual BOOL GetLeftBorder(int x, int y, int* border, DWORD* attrib) = 0;
    // TRUE if the nearest border leads to the given attribute; one farther away is not looked for.
    virtual BOOL GetLeftTargetBorder(int x, int y, DWORD attrib, int* border) = 0;
    virtual BOOL GetTopBorder(int x, int y, int* border, DWORD* attrib) = 0;
    virtual BOOL GetTopTargetBorder(int x, int y, DWORD attrib, int* border) = 0;
    virtual BOOL GetRightBorder(int x, int y, int* border, DWORD* attrib) = 0;
    virtual BOOL GetRightTargetBorder(int x, int y, DWORD attrib, int* border) = 0;
    virtual BOOL GetBottomBorder(int x, int y, int* border, DWORD* attrib) = 0;
    virtual BOOL GetBottomTargetBorder(int x, int y, DWORD attrib, int* border) = 0;

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

protected:
    int m_nWidth;
    int m_nHeight;
};

// One inner rectangle (inclusive edges) with its attribute; the outer
// attribute for the rest of the tile.
class CDoubleTrop : public CBaseTrop
{
public:
    enum
    {
        // Eight leading bytes and eight 32-bit fields: 8 + 8 * 4 = 40.
        RECORD_SIZE = 40
    };

    CDoubleTrop();

    BOOL Init(const unsigned char* record) override;
    int GetType() override { return TROPTYPE_DOUBLE; }
    DWORD GetAttrib(int x, int y) override;
    int GetSizeOf() override { return RECORD_SIZE; }
    BOOL GetLeftBorder(int x, int y, int* border, DWORD* attrib) override;
    BOOL GetLeftTargetBorder(int x, int y, DWORD attrib, int* border) override;
    BOOL GetTopBorder(int x, int y, int* border, DWORD* attrib) override;
    BOOL GetTopTargetBorder(int x, int y, DWORD attrib, int* border) override;
    BOOL GetRightBorder(int x, int y, int* border, DWORD* attrib) override;
    BOOL GetRightTargetBorder(int x, int y, DWORD attrib, int* border) override;
    BOOL GetBottomBorder(int x, int y, int* border, DWORD* attrib) override;
    BOOL GetBottomTargetBorder(int x, int y, DWORD attrib, int* border) override;

    DWORD GetOuterAttrib() const { return m_dwOuter; }
    DWORD GetInnerAttrib() const { return m_dwInner; }
    const RECT& GetInnerRect() const { return m_rcInner; }

private:
    DWORD m_dwOuter;
    DWORD m_dwInner;
    // Relative to the tile; left 10 and right 20 cover 11 columns.
    RECT m_rcInner;
};
