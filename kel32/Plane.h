// One scrolling tile-map layer of the world: a grid of tile values naming
// images of the plane's image sets, drawn into a view rectangle around a
// scroll position, optionally wrapping, with parallax for planes other
// than the main one. A plane also keeps the world objects placed in it.
#pragma once

#include "MacUtils/DDraw/DDraw.h"
#include "kel32/KelObj.h"

#include <vector>

class CArchiver;
class CImageSet;
class CSuperObjMgr;
class CVirtPage;

// Plane flags (the object flags of a plane).
#define PLANEFLAG_MAIN 0x1
#define PLANEFLAG_HIDDEN 0x2
#define PLANEFLAG_WRAPX 0x4
#define PLANEFLAG_WRAPY 0x8
#define PLANEFLAG_TILESIZEFROMIMAGES 0x10

// Tile values drawn as the fill colour and as nothing.
#define PLANETILE_FILL 0xEEEEEEEEu
#define PLANETILE_EMPTY 0xFFFFFFFFu

// The plane record of a world file, 160 bytes of little-endian words.
struct KEL_PLANE_FILE_HDR_struct
{
    enum
    {
        SIZE = 160,
        NAME_OFFSET = 16,
        NAME_FIELD = 72
    };
    DWORD dwSize;
    DWORD dwReserved1;
    DWORD dwFlags;
    DWORD dwReserved2;
    char szName[NAME_FIELD];
    LONG nTileWidth;
    LONG nTileHeight;
    LONG nTilesWide;
    LONG nTilesHigh;
    LONG nStartX;
    LONG nStartY;
    LONG nPercentX;
    LONG nPercentY;
    LONG nFillColor;
    DWORD dwNumImageSets;
    LONG nNumObjects;
    DWORD dwMapOffset;
    DWORD dwImageSetsOffset;
    DWORD dwObjectsOffset;
    LONG nZ;
    DWORD adwReserved[3];

    // From SIZE bytes of a file.
    void Read(const unsigned char* p);
    void Write(unsigned char* p) const;
};

class CPlane : public CKelObj
{
public:
    enum
    {
        // Bytes of an object record before its four texts.
        OBJECT_RECORD = 284,
        MAX_OBJECT_TEXT = 1023,
        MAX_SET_NAME = 127,
        MAX_TILE_SIZE = 4096,
        MAX_TILES = 1 << 22,
        NAME_SIZE = 64
    };

    CPlane(CKel* engine, DWORD id, DWORD flags);
    ~CPlane() override;

    BOOL IsValid() override { return !m_Map.empty() && !m_Rows.empty(); }
    using CKelObj::Init;
    void Term() override;
    int GetType() override { return KELTYPE_PLANE; }
    // From a plane record of a world image of dataLength bytes; every
    // offset, count and record is checked against it.
    virtual BOOL Init(const KEL_PLANE_FILE_HDR_struct* header, const unsigned char* data,
                      DWORD dataLength, RECT* view);
    // An empty plane whose tiles are all PLANETILE_EMPTY.
    virtual BOOL Init(int tilesWide, int tilesHigh, int tileWidth, int tileHeight, int percentX,
                      int percentY, RECT* view, const char* name);
    virtual BOOL Load(char*) { return TRUE; }

    // Set-up.
    void SetViewRect(RECT* view);
    // Powers of two from 1 to MAX_TILE_SIZE; false and unchanged otherwise.
    BOOL SetTileSize(int width, int height);
    BOOL SetTileSize(class CImage* image);
    BOOL SetTileSize(CImageSet* set);
    // Numbers 0 to 127; a name the image manager does not hold stores null.
    BOOL SetImageSet(int number, const char* name);
    CImageSet* GetImageSet(int number) const;
    void SetName(const char* name);
    const char* GetName() const { return m_szName; }
    void SetFillColor(int colour) { m_Fx.dwFillColor = (DWORD)colour; }
    int GetFillColor() const { return (int)m_Fx.dwFillColor; }
    void UpdateFillColor();

    // Position and geometry.
    void SetPosition(int x, int y);
    void UpdatePositionInfo();
    int GetPositionX() const { return m_nWholeX; }
    int GetPositionY() const { return m_nWholeY; }
    const RECT& GetMapRect() const { return m_rcMap; }
    const RECT& GetViewRect() const { return m_rcView; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetTileWidth() const { return m_nTileWidth; }
    int GetTileHeight() const { return m_nTileHeight; }
    int GetNumTilesWide() const { return m_nTilesWide; }
    int GetNumTilesHigh() const { return m_nTilesHigh; }
    int GetColumnShift() const { return m_nColShift; }
    int GetRowShift() const { return m_nRowShift; }
    int GetZ() const { return m_nZ; }
    float GetScrollFactorX() const { return m_fFactorX; }
    float GetScrollFactorY() const { return m_fFactorY; }
    BOOL IsMain() const { return IsFlagSet(PLANEFLAG_MAIN); }
    // PLANETILE_EMPTY outside the grid.
    DWORD GetValue(int column, int row) const;
    BOOL SetValue(int column, int row, DWORD value);
    int XToCol(int x) const { return x >> m_nColShift; }
    int YToRow(int y) const { return y >> m_nRowShift; }
    int ColToX(int column) const { return column << m_nColShift; }
    int RowToY(int row) const { return row << m_nRowShift; }
    void WorldToLocal(int* x, int* y) const;
    void WorldToLocal(const RECT& world, RECT* local) const;

    // Drawing.
    void Draw(CVirtPage* page);
    // Reports each bad tile value as a line appended to the report, which
    // holds at most reportSize bytes with its terminator.
    BOOL ValidateMapTiles(char* report, size_t reportSize);

    // World objects from records of recordsLength bytes.
    BOOL LoadObjects(const unsigned char* records, DWORD recordsLength, int count);
    // The record's size, or 0 on failure; a record outside the plane or with
    // an unknown logic is skipped with its size.
    DWORD AddObject(const unsigned char* record, DWORD recordLength);
    int ActivateObjects();
    int DeactivateObjects();
    int ActivateAlwaysObjects();
    int ActivateAllObjects();
    int RemoveObjects();
    void UpdateSizes();
    CSuperObjMgr* GetObjMgr() const { return m_pObjMgr; }

    // Object archive.
    BOOL Archive(CArchiver* archiver, int step, DWORD flags, LONG extra);
    BOOL Save(CArchiver* archiver);
    BOOL Load(CArchiver* archiver);

private:
    void ActivationCentre(int* x, int* y) const;
    BOOL AllocMap(int tilesWide, int tilesHigh);
    void DrawCell(CVirtPage* page, DWORD value, int x, int y, const RECT& src);
    static BOOL IsPowerOfTwo(int n) { return n >= 1 && n <= MAX_TILE_SIZE && (n & (n - 1)) == 0; }

    float m_fPosX;
    float m_fPosY;
    float m_fFactorX;
    float m_fFactorY;
    std::vector<DWORD> m_Map;
    std::vector<int> m_Rows;
    int m_nTilesWide;
    int m_nTilesHigh;
    int m_nWidth;
    int m_nHeight;
    int m_nTileWidth;
    int m_nTileHeight;
    RECT m_rcMap;
    RECT m_rcView;
    RECT m_rcTile;
    int m_nViewWidth;
    int m_nViewHeight;
    int m_nHalfViewWidth;
    int m_nHalfViewHeight;
    int m_nZ;
    int m_nWholeX;
    int m_nWholeY;
    int m_nColShift;
    int m_nRowShift;
    int m_nPercentX;
    int m_nPercentY;
    std::vector<CImageSet*> m_ImageSets;
    CSuperObjMgr* m_pObjMgr;
    char m_szName[NAME_SIZE];
    _DDBLTFX m_Fx;
};
