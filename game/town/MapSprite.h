// A decorative sprite of a town map that is not a plot (a fountain, a flag),
// placed by the level's plots file. It keeps its place, depth and names; the
// engine sprite joins when the map's pictures are drawn.
#pragma once

// Size of a map sprite's save record.
#define MAPSPRITE_RECORD_SIZE 268
// Longest image-set or animation name kept.
#define MAPSPRITE_MAX_NAME 127

class CMapSprite
{
public:
    CMapSprite() { Clear(); }
    ~CMapSprite() { Term(); }

    // False when a name is null or the image-set name is empty; the names
    // are cut to 127 characters and upper-cased.
    bool Init(int x, int y, int z, const char* pImage, const char* pAni, int nImage);
    void Clear();
    void Term() { Clear(); }

    // An object at x -999 holds no sprite.
    bool IsEmpty() const { return m_x < -998; }
    bool IsAdded() const { return m_bAdded; }

    // The 268-byte record. Load refuses a name without its terminator.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    int m_x;
    int m_y;
    int m_z;
    char m_szImage[MAPSPRITE_MAX_NAME + 3];
    char m_szAni[MAPSPRITE_MAX_NAME + 3];
    bool m_bAdded;
};
