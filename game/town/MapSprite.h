// A decorative sprite of a town map that is not a plot (a fountain, a flag),
// placed by the level's plots file: one engine sprite (id 7101) on the
// town's engine, its image set loaded from the archive on demand, looping
// its animation or showing one image.
#pragma once

// Size of a map sprite's save record.
#define MAPSPRITE_RECORD_SIZE 268
// Longest image-set or animation name kept.
#define MAPSPRITE_MAX_NAME 127

class CSprite;

class CMapSprite
{
public:
    CMapSprite() { Clear(); }
    ~CMapSprite() { Term(); }

    // False when a name is null or the image-set name is empty; the names
    // are cut to 127 characters and upper-cased, then the sprite is added
    // (true also when that failed).
    bool Init(int x, int y, int z, const char* pImage, const char* pAni, int nImage);
    // The engine sprite: image -1 loops the animation ("AniCycle"), another
    // shows that image ("DoNothing"). Null for an empty object, one already
    // added, a missing set or a refused sprite.
    CSprite* Add(int nImage);
    void Clear();
    void Term() { Clear(); }

    // An object at x -999 holds no sprite.
    bool IsEmpty() const { return m_x < -998; }
    bool IsAdded() const { return m_bAdded; }

    // The image set's pictures made again from the archive after a switch
    // of the display (screen change) or taken back after a loss (restore),
    // so the sprite never draws a surface the switch freed. False when the
    // object holds no set.
    bool OnScreenChange();
    bool OnRestore();

    // The 268-byte record. Load refuses a name without its terminator;
    // otherwise it adds the sprite in its looping form.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);
    // The record alone, the sprite not added.
    const unsigned char* Read(const unsigned char* p);

    int m_x;
    int m_y;
    int m_z;
    char m_szImage[MAPSPRITE_MAX_NAME + 3];
    char m_szAni[MAPSPRITE_MAX_NAME + 3];
    bool m_bAdded;
};
