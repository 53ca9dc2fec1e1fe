// The image sets of the building models in the town's theme: one set per
// model and use (the standing building, its construction frames, paint,
// upgrade parts ...), named from theme, model and a flag bit, loaded from the
// archive the first time somebody needs it and shared from then on. The
// set's name is also its archive path ("_" separates the folders).
#pragma once

#define HOUSEIMAGE_THEME_SIZE 50
// Size of the save record.
#define HOUSEIMAGE_RECORD_SIZE 50
// The flag bits that name a set.
#define HOUSEIMAGE_NUM_FLAGS 13
#define HOUSEIMAGE_HOUSE 1
#define HOUSEIMAGE_CONSTRUCT 2
#define HOUSEIMAGE_DEMOLISH 4
#define HOUSEIMAGE_LANDSCAPE 8
#define HOUSEIMAGE_LANDSCAPE_NONE 16
#define HOUSEIMAGE_LANDSCAPEGLOW 32
#define HOUSEIMAGE_PAINT 64
#define HOUSEIMAGE_PAINTGLOW 128
#define HOUSEIMAGE_UPGRADE 256
#define HOUSEIMAGE_ANI 512
#define HOUSEIMAGE_RESTORE 1024
#define HOUSEIMAGE_UPGRADEPART 2048
#define HOUSEIMAGE_UPGRADEPART_NONE 4096

class CImageMgr;

class CHouseImageMgr
{
public:
    CHouseImageMgr() { Clear(); }

    bool Init();
    void Term() { Clear(); }
    // Forgets the theme; the sets stay loaded.
    void Clear();

    // Unloads the current theme's sets unless the name is the same ignoring
    // case, then takes the name cut to 49 characters, upper-cased.
    bool SetTheme(const char* pTheme);
    const char* GetTheme() const { return m_szTheme; }

    // The suffix of one flag bit; null for anything else.
    static const char* GetImageSetSuffixForFlag(int nFlag);
    // The mask's known bits in the load order into pFlags (13 ints); their count.
    static int SeperateSetFlags(int nMask, int* pFlags);
    // "MAPS_HOUSES_<theme>_HOUSE<model>" and the set name of one flag; null
    // on an empty theme (or a flag without suffix). Each call overwrites the
    // text of the last one.
    const char* GetImageSetPrefixForModel(int nModel);
    const char* GetImageSetNameForModelAndFlag(int nModel, int nFlag);

    // One set of a flag; true when it is loaded (now or before) with images.
    bool LoadHouseImageSet(int nModel, int nFlag);
    // Every set of the mask, missing ones skipped; false only for an empty
    // theme, a bad model or no known bit.
    bool LoadHouseImageSets(int nModel, int nMask);
    bool UnloadHouseImageSets(int nModel, int nMask);
    void UnloadAllHouseImageSets();

    // After the surfaces were lost, and after a screen-mode change: the
    // loaded sets of the theme's folder get their pictures again.
    bool OnRestore();
    bool OnScreenChange();

    // The 50-byte record: the theme name.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

private:
    bool RunOnThemeFolder(bool bReCreate);

    char m_szTheme[HOUSEIMAGE_THEME_SIZE];
    char m_szPrefix[96];
    char m_szName[128];
};

extern CHouseImageMgr g_HouseImageMgr;

// The image manager of the town's engine; null without an engine.
CImageMgr* Town_GetImageMgr();
