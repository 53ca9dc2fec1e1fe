// The engine's world: the view rectangle that maps world positions onto the
// page, the planes drawn around the dynamic objects (one of them the main
// plane), the attribute tiles (trops) of the main plane, the movement of
// objects through them and the sector sizes of the area object grids.
// Without a main plane world positions are page positions and the plane
// queries answer nothing.
#pragma once

#include "kel32/KelObj.h"

#include <vector>

class CArchiver;
class CBaseTrop;
class CDynamic;
class CDynamicMgr;
class CPlane;
class CRezItm;
class CVirtPage;
struct KEL_PLANE_FILE_HDR_struct;

// World flags (the object flags of the world manager).
#define WORLDFLAG_DRAWBYPLANES 0x1
#define WORLDFLAG_COMPRESSED 0x2
#define WORLDFLAG_TOPDOWN 0x4

// Attributes of a world pixel.
#define TROPATTR_EMPTY 0
#define TROPATTR_SOLID 1
#define TROPATTR_PLATFORM 2
#define TROPATTR_LADDER 3
#define TROPATTR_FLOORMARK 4

// Move states of a dynamic object in the world.
#define MOVESTATE_NONE 0
#define MOVESTATE_WALK 1
#define MOVESTATE_JUMP 3
#define MOVESTATE_FALL 4
#define MOVESTATE_CLIMB 6
#define MOVESTATE_FREE 7
#define MOVESTATE_BALLISTIC 8

// Move flags.
#define MOVEFLAG_GRABLADDER 0x1
#define MOVEFLAG_CLIMBDOWN 0x2
#define MOVEFLAG_ELEVATORS 0x8
#define MOVEFLAG_SNAPLADDER 0x10

// Move result bits.
#define MOVERESULT_COLLISION 0x10000
#define MOVERESULT_BLOCKED 0x20000
#define MOVERESULT_RIGHT 0x40000
#define MOVERESULT_LEFT 0x80000
#define MOVERESULT_FLOORMARK 0x100000
#define MOVERESULT_ONELEVATOR 0x200000
#define MOVERESULT_NOMOVE 0x400000
#define MOVERESULT_HEAD 0x800000
#define MOVERESULT_LANDED 0x1000000
#define MOVERESULT_BUMP 0x2000000
#define MOVERESULT_BUMPNORTH 0x10000000
#define MOVERESULT_BUMPEAST 0x20000000
#define MOVERESULT_BUMPSOUTH 0x40000000
#define MOVERESULT_BUMPWEST 0x80000000

// Object flags the movement rules read and set.
#define OBJFLAG_ONELEVATOR 0x10
#define OBJFLAG_TOPDOWNBUMP 0x100
#define OBJFLAG_PASSPLATFORMS 0x400
#define OBJFLAG_FLOORMARK 0x400000

// An elevator's hit type.
#define HITTYPE_ELEVATOR 128

// The world file header, 1524 bytes.
struct KEL_WORLD_FILE_HDR_struct
{
    enum
    {
        SIZE = 1524
    };
    unsigned char aBytes[SIZE];

    DWORD GetSize() const;
    DWORD GetFlags() const;
    const char* GetNameField() const { return (const char*)aBytes + 16; }
    LONG GetStartX() const;
    LONG GetStartY() const;
    DWORD GetNumPlanes() const;
    DWORD GetPlanesOffset() const;
    DWORD GetTropsOffset() const;
    DWORD GetDataSize() const;
    LONG GetWorldValue() const;
};

// The header of a trop table: the count at offset 8.
struct KEL_TROP_HDR_struct
{
    enum
    {
        SIZE = 32
    };
    DWORD dwReserved[2];
    DWORD dwNumTrops;
    DWORD dwReserved2[5];
};

class CWorldMgr : public CKelObj
{
public:
    enum
    {
        // Inflated world data is refused beyond this size.
        MAX_DATA_SIZE = 64 * 1024 * 1024
    };

    CWorldMgr(CKel* engine, DWORD id, DWORD flags);
    ~CWorldMgr() override;

    BOOL IsValid() override;
    void Term() override;
    int GetType() override { return KELTYPE_WORLDMGR; }
    using CKelObj::Init;
    // View rectangle (0, 0, width - 1, height - 1); the sector sizes.
    virtual BOOL Init(int width, int height);
    virtual BOOL Init(RECT* view);
    virtual BOOL Init(const char* path, RECT* view);
    virtual BOOL Init(CRezItm* item, RECT* view);
    virtual BOOL Init(const unsigned char* data, DWORD length, RECT* view);
    virtual BOOL Load(const char* path);
    virtual BOOL Load(CRezItm* item);
    // A world file of length bytes held in memory; every offset, count and
    // record is checked against it.
    virtual BOOL Load(const unsigned char* data, DWORD length);
    virtual void Unload();
    // Deletes the parked objects of every plane; the count.
    int RemoveObjects();

    static BOOL GetWorldHeader(const char* path, KEL_WORLD_FILE_HDR_struct* header);
    static BOOL GetWorldName(const char* path, char* out, size_t outSize);
    // dst receives the header and the inflated data: dst, or null.
    static unsigned char* Uncompress(const unsigned char* src, DWORD srcLength, unsigned char* dst,
                                     DWORD dstLength);
    // The compressed length, or 0.
    static int Compress(const unsigned char* data, DWORD length, unsigned char* buf,
                        DWORD bufLength);

    // Planes, back to front.
    CPlane* GetPlane(int index) const;
    int GetNumPlanes() const { return (int)m_Planes.size(); }
    CPlane* GetMainPlane() const { return m_pMainPlane; }
    int GetMainPlaneIndex() const { return m_nMainPlane; }
    CPlane* AddPlane(const KEL_PLANE_FILE_HDR_struct* header, const unsigned char* data,
                     DWORD dataLength);
    CPlane* AddPlane(int tilesWide, int tilesHigh, int tileWidth, int tileHeight, int percentX,
                     int percentY, const char* name);
    BOOL RemovePlane(int index);
    // The main index follows the main plane wherever it goes.
    BOOL ReorderPlane(int from, int to);
    CPlane* FindPlane(const char* name) const;
    BOOL SetMainPlane(int index);
    void ClearMainPlane();
    void SetPosition(int x, int y);
    void Draw(CVirtPage* page, CDynamicMgr* mgr);
    void DrawPrePlanes(CVirtPage* page);
    void DrawPostPlanes(CVirtPage* page);
    BOOL ValidateMapTiles(char* report, size_t reportSize);
    void UpdateFillColors();

    // Trops.
    CBaseTrop* AddTrop(const unsigned char* record, DWORD length);
    // The count, or 0xFFFFFFFF on the first failure.
    DWORD AddTrops(const KEL_TROP_HDR_struct* header, const unsigned char* records, DWORD length);
    int GetNumTrops() const { return (int)m_Trops.size(); }
    CBaseTrop* GetTrop(int index) const;
    // 0 without a main plane, on empty and fill cells and for trops not
    // loaded.
    DWORD GetTropAttribFromCoord(int x, int y);
    BOOL GetTropLeftRightBorderFromCoord(int x, int y, int* left, int* right);

    void SetName(const char* name);
    const char* GetName() const { return m_szName; }
    LONG GetWorldValue() const { return m_nWorldValue; }

    // Inclusive edges; left KEL_UNSET while not set.
    const RECT& GetViewRect() const { return m_rcView; }
    void SetViewRect(RECT* view);
    BOOL SetResolution(int width, int height);

    // A world position to a page position through the main plane; false
    // and unchanged without one.
    BOOL WorldToLocal(int* x, int* y);
    int DeactivateObjects();
    void UpdateSizes();

    SIZE GetNormalSectorSize() const { return m_aSizes[0]; }
    SIZE GetBigSectorSize() const { return m_aSizes[1]; }
    SIZE GetSmallSectorSize() const { return m_aSizes[2]; }
    SIZE GetNormalActivationSize() const { return m_aSizes[3]; }
    SIZE GetBigActivationSize() const { return m_aSizes[4]; }
    SIZE GetSmallActivationSize() const { return m_aSizes[5]; }
    const KEL_WORLD_FILE_HDR_struct& GetHeader() const { return m_Header; }

    // Object archive.
    BOOL Archive(CArchiver* archiver, int step, DWORD flags, LONG extra);
    BOOL Save(CArchiver* archiver);
    BOOL Load(CArchiver* archiver);

    // Movement through the main plane's attributes.
    DWORD MoveObject(CDynamic* obj, int x, int y, DWORD flags);
    DWORD MoveObjectEx(CDynamic* obj, int x, int y, DWORD flags);
    DWORD MoveWalkingObject(CDynamic* obj, int x, int y, DWORD flags);
    DWORD MoveFallingObject(CDynamic* obj, int x, int y, DWORD flags);
    DWORD MoveJumpingObject(CDynamic* obj, int x, int y, DWORD flags);
    DWORD MoveClimbingObject(CDynamic* obj, int x, int y, DWORD flags);
    DWORD MoveObjectRight(CDynamic* obj, int x, int y, int* outX);
    DWORD MoveObjectLeft(CDynamic* obj, int x, int y, int* outX);
    int MoveClimbingObjectUp(CDynamic* obj, int x, int y, DWORD flags);
    int MoveClimbingObjectDown(CDynamic* obj, int x, int y, DWORD flags);
    int CheckObjectGround(CDynamic* obj, int x, int y, DWORD flags);
    int CheckDownwardsObjectGround(CDynamic* obj, int x, int y, DWORD flags);
    int CheckUpwardsObjectHead(CDynamic* obj, int x, int y, DWORD flags);
    int CheckObjectHead(CDynamic* obj, int x, int y, DWORD flags);
    BOOL GetSupportGroundTop(CDynamic* obj, int column, int row, int* y);
    BOOL GetHeadBumpBottom(CDynamic* obj, int column, int row, int* y);
    BOOL FindLadderTop(int column, int row, int limit, int* top);
    BOOL IsLadderTop(int x, int y);
    BOOL CheckObjectClimb(CDynamic* obj, int x, int y);
    BOOL CanObjectClimbUp(CDynamic* obj, int x, int y, int* outX, DWORD flags);
    BOOL CanObjectClimbDown(CDynamic* obj, int x, int y, int* outX, DWORD flags);
    BOOL IsObjectOnElevator(CDynamic* obj, CDynamic* elevator, int x, int y, DWORD flags);
    BOOL IsFallingObjectOnElevator(CDynamic* obj, int x, int y, int* outY, DWORD flags);
    BOOL IsFallingObjectOnElevator(CDynamic* obj, CDynamic* elevator, int x, int y, int* outY);
    BOOL IsObjectOnFloor(CDynamic* obj, int dx);
    BOOL IsObjectOnFloorOrLadder(CDynamic* obj, int dx);
    BOOL IsObjectUnderSolid(CDynamic* obj, int dy);
    DWORD GetTropAtBottom(CDynamic* obj, int dx);
    DWORD GetTropAtTop(CDynamic* obj, int dx);
    BOOL MoveObjectToGround(CDynamic* obj);
    BOOL IsPointInHorizontalLineOfSight(int x1, int y, int x2, DWORD step);
    DWORD TopDown_MoveObjectEx(CDynamic* obj, int x, int y, DWORD flags);
    DWORD TopDown_MoveWalkingObject(CDynamic* obj, int x, int y, DWORD flags);
    DWORD TopDown_MoveObjectNorth(CDynamic* obj, int x, int y, int* out, DWORD flags);
    DWORD TopDown_MoveObjectSouth(CDynamic* obj, int x, int y, int* out, DWORD flags);
    DWORD TopDown_MoveObjectWest(CDynamic* obj, int x, int y, int* out, DWORD flags);
    DWORD TopDown_MoveObjectEast(CDynamic* obj, int x, int y, int* out, DWORD flags);
    int TopDown_FindClearWestX(CDynamic* obj, int x, int y);
    int TopDown_FindClearEastX(CDynamic* obj, int x, int y);
    int TopDown_FindClearNorthY(CDynamic* obj, int x, int y);
    int TopDown_FindClearSouthY(CDynamic* obj, int x, int y);
    BOOL TopDown_IsBumping(CDynamic* obj, int x, int y);
    BOOL TopDown_IsBumpIntersecting(CDynamic* mover, CDynamic* other, int x, int y);

protected:
    void InitSizes();
    BOOL LoadImage(const unsigned char* image, DWORD length);
    // The attribute of a world pixel, or 0 without a main plane.
    DWORD Attr(int x, int y) { return GetTropAttribFromCoord(x, y); }
    // One axis of a top-down move: 0 north, 1 south, 2 west, 3 east.
    DWORD TopDown_MoveAxis(CDynamic* obj, int x, int y, int* out, int direction);
    CPlane* Append(CPlane* plane, BOOL ok);
    // Scans a row (or column) from lo to hi in steps of res, both ends
    // tested; stops at the first point for which hit answers true.
    template <class Hit>
    static bool Scan(int lo, int hi, int res, Hit hit);

    RECT m_rcView;
    std::vector<CPlane*> m_Planes;
    std::vector<CBaseTrop*> m_Trops;
    CPlane* m_pMainPlane;
    int m_nMainPlane;
    int m_nStepX;
    int m_nStepY;
    char m_szName[64];
    LONG m_nWorldValue;
    SIZE m_aSizes[6];
    KEL_WORLD_FILE_HDR_struct m_Header;
};
