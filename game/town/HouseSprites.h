// The sprites of one plot: up to twenty-two kinds (job meter, state icon,
// badges, construction and demolition frames, price, smoke ...), each made on
// the town's engine at the plot's map point with the plot in its logic's first
// data pointer. Held by brand, never by pointer: a brand whose sprite is gone
// finds nothing. Each sprite's logic decides by itself what it shows. A kinds
// table says which kinds a group makes, in which order, with which logics, and
// which plot they serve: the level's town makes twenty on its own plots.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

struct HouseSpriteKinds;

// Size of the group's save record.
#define HOUSESPRITES_RECORD_SIZE 4

class CHouseSprites
{
public:
    // The kinds, in the order of the brands.
    enum Kind
    {
        kJob,
        kState,
        kUpgrade,
        kUpgradePart,
        kWorkers,
        kConstruct,
        kDemolish,
        kPrice,
        kPrime,
        kInspected,
        kPermit,
        kDonate,
        kAppeal,
        kAppealRing,
        kPaint,
        kLandscape,
        kTouch,
        kLightning,
        kAni,
        kRestore,
        kSmoke,
        kHarvest,
        kNumKinds
    };

    // The level's town's kinds.
    CHouseSprites();
    explicit CHouseSprites(const HouseSpriteKinds& kinds) : m_pKinds(&kinds) { Clear(); }
    // The sprites belong to the engine and to the group that made them: a
    // copy takes the index and table alone, and an assigned group keeps its
    // sprites.
    CHouseSprites(const CHouseSprites& o) : m_pKinds(o.m_pKinds), m_nPlotIndex(o.m_nPlotIndex)
    {
        ClearBrands();
    }
    CHouseSprites& operator=(const CHouseSprites& o)
    {
        m_pKinds = o.m_pKinds;
        m_nPlotIndex = o.m_nPlotIndex;
        return *this;
    }
    ~CHouseSprites() { Term(); }

    // False for a negative index; otherwise Term, the index, AddSprites.
    bool Init(int nPlotIndex);
    // Index -1, every brand 0; removes nothing and keeps the table.
    void Clear();
    void Term();

    int GetPlotIndex() const { return m_nPlotIndex; }
    DWORD GetBrand(int nKind) const;
    // The sprite id and z of a kind, and its logic in the level's town.
    static DWORD GetSpriteId(int nKind);
    static int GetSpriteZ(int nKind);
    static const char* GetLogicName(int nKind);

    // The table's kinds in its order (the level's town: every kind but
    // permit and harvest, in kind order); the last one's result.
    bool AddSprites();
    bool RemoveSprites();
    // One kind: its old sprite removed first; false when no sprite was made
    // (a kind without a logic in the table, a plot index serving none).
    bool AddSprite(int nKind);
    // By brand, marked for removal after the frame's pass; false for none,
    // and while the engine is not valid (the brand is kept). The appeal kind
    // removes its number first.
    bool RemoveSprite(int nKind);

    bool AddJobSprite() { return AddSprite(kJob); }
    bool AddStateSprite() { return AddSprite(kState); }
    bool AddUpgradeSprite() { return AddSprite(kUpgrade); }
    bool AddUpgradePartSprite() { return AddSprite(kUpgradePart); }
    bool AddWorkersSprite() { return AddSprite(kWorkers); }
    bool AddConstructSprite() { return AddSprite(kConstruct); }
    bool AddDemolishSprite() { return AddSprite(kDemolish); }
    bool AddPriceSprite() { return AddSprite(kPrice); }
    bool AddPrimeSprite() { return AddSprite(kPrime); }
    bool AddInspectedSprite() { return AddSprite(kInspected); }
    bool AddPermitSprite() { return AddSprite(kPermit); }
    bool AddDonateSprite() { return AddSprite(kDonate); }
    bool AddAppealSprite() { return AddSprite(kAppeal); }
    bool AddAppealRingSprite() { return AddSprite(kAppealRing); }
    bool AddPaintSprite() { return AddSprite(kPaint); }
    bool AddLandscapeSprite() { return AddSprite(kLandscape); }
    bool AddTouchSprite() { return AddSprite(kTouch); }
    bool AddLightningSprite() { return AddSprite(kLightning); }
    bool AddAniSprite() { return AddSprite(kAni); }
    bool AddRestoreSprite() { return AddSprite(kRestore); }
    bool AddSmokeSprite() { return AddSprite(kSmoke); }
    bool AddHarvestSprite() { return AddSprite(kHarvest); }
    bool RemoveAppealSprite() { return RemoveSprite(kAppeal); }

    // The 4-byte record: the plot index. Read takes it alone; Load takes it
    // and adds the sprites.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Read(const unsigned char* p);
    const unsigned char* Load(const unsigned char* p);

private:
    void ClearBrands();

    const HouseSpriteKinds* m_pKinds;
    int m_nPlotIndex;
    DWORD m_adwBrands[kNumKinds];
};

// What a group makes, and for whom.
struct HouseSpriteKinds
{
    // The kinds made by AddSprites, in making order (brands and draw order
    // follow it).
    const int* pOrder;
    int nOrder;
    // The logic of each kind; null: the group never makes it.
    const char* apLogic[CHouseSprites::kNumKinds];
    // The plot at an index (the logics' first data pointer) and its map
    // point; null when the index serves no plot.
    void* (*pfnPlot)(int nPlotIndex, int* pX, int* pY);
};
