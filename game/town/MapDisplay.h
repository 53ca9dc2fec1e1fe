// The composed picture of a level's town: the names of its map, its theme and
// its house image sets. The picture itself is drawn when the town's pictures
// join; until then the display keeps its names and its record.
#pragma once

// Size of the display's save record.
#define MAPDISPLAY_RECORD_SIZE 256
#define MAPDISPLAY_NAME_SIZE 64

class CMapDisplay
{
public:
    CMapDisplay() { Clear(); }
    ~CMapDisplay() { Term(); }

    // False when a name is null; names are cut to 63 characters.
    bool Init(const char* pMapImage, const char* pTheme);
    void Clear();
    void Term() { Clear(); }

    bool IsValid() const { return m_bValid; }
    const char* GetMapName() const { return m_szMap; }
    const char* GetTheme() const { return m_szTheme; }
    // "MAPS_HOUSES_" and the theme, upper-cased.
    const char* GetHouseImageSet() const { return m_szHouseSet; }
    const char* GetCommonHouseImageSet() const { return m_szCommonSet; }

    // The 256-byte record. Load refuses a name without its terminator.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    char m_szMap[MAPDISPLAY_NAME_SIZE];
    char m_szTheme[MAPDISPLAY_NAME_SIZE];
    char m_szHouseSet[MAPDISPLAY_NAME_SIZE];
    char m_szCommonSet[MAPDISPLAY_NAME_SIZE];
    bool m_bValid;
};
