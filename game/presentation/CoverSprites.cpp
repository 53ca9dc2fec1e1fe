/*
 * Keeps one set of cover sprites loaded and records its track and level in g_Level, where two
 * zeros mean that nothing is laid. A change of level ends the old set, drops its images, then
 * turns the new level into folder names, loads the images and starts the set on them. The rebuild
 * calls work from the recorded level alone. CoverSprites_Create has to run first, since a level
 * change without the set object does nothing.
 */
#include "game/presentation/CoverSprites.h"

#include <cstdio>

#include "game/core/GameMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/presentation/SpriteSet.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"

// Null before CoverSprites_Create and again after CoverSprites_Delete, which frees the object.
CSpriteSet* g_pCoverSpriteSet = nullptr;

namespace
{
const char* const kSetName = "MAPCOVERSPRITES";
const int kCoverZ = 2;
const int kCoverSpriteId = 6401;

void RemoveCoverImageSets()
{
    // The folder's own pictures form the set named by the prefix itself.
    if (CImageMgr* pImages = g_Kel.GetImageMgr())
    {
        pImages->RemoveImageSets(kSetName, "_");
        pImages->RemoveImageSet(kSetName);
    }
}

// Looks for the folder of the set recorded in g_Level, not of a new one. Null comes back for level
// 0, a resource manager that is not open or a folder that is not found.
CRezDir* FindImageFolder(char* pFolder, int nFolder, char* pItem, int nItem, char* pImages,
                         int nImages)
{
    if (!SetupCoverSpritePaths(g_Level.nCoverTrack, g_Level.nCoverLevel, pFolder, nFolder, pItem,
                               nItem, pImages, nImages))
        return nullptr;
    return g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(pImages) : nullptr;
}
} // namespace

// Level 7 gives level07 and MAPS_IMAGES_CUTOUTS_LEVEL07. Negative levels pick a title scene: -1 is
// row 0, Normal01, and -3 is row 2, Night03. Lower ones stay Unknown, which keeps the index inside
// the table's three rows.
bool SetupCoverSpritePaths(int, int nLevel, char* pFolder, int nFolderSize, char* pItem,
                           int nItemSize, char* pImageFolder, int nImageFolderSize)
{
    if (nLevel == 0)
        return false;
    if (nLevel > 0)
    {
        std::snprintf(pFolder, (size_t)nFolderSize, "%s", "maps/images/cutouts");
        std::snprintf(pItem, (size_t)nItemSize, "level%02i", nLevel);
        std::snprintf(pImageFolder, (size_t)nImageFolderSize, "MAPS_IMAGES_CUTOUTS_LEVEL%02i",
                      nLevel);
        return true;
    }
    static const char* const s_apScenes[][2] = {
        {"Normal01", "NORMAL01"}, {"Snow02", "SNOW02"}, {"Night03", "NIGHT03"}};
    const char* pName = "Unknown";
    const char* pUpper = "UNKNOWN";
    if (nLevel >= -3)
    {
        pName = s_apScenes[-nLevel - 1][0];
        pUpper = s_apScenes[-nLevel - 1][1];
    }
    std::snprintf(pFolder, (size_t)nFolderSize, "%s", "title/images/cutouts");
    std::snprintf(pItem, (size_t)nItemSize, "%s", pName);
    std::snprintf(pImageFolder, (size_t)nImageFolderSize, "TITLE_IMAGES_CUTOUTS_%s", pUpper);
    return true;
}

void CreateCoverSpritesForLevel(int nTrack, int nLevel)
{
    if (!g_pCoverSpriteSet || (nLevel == g_Level.nCoverLevel && nTrack == g_Level.nCoverTrack))
        return;
    if (g_Level.nCoverLevel != 0 || g_Level.nCoverTrack != 0)
    {
        // The set is ended before the images it was started on are removed.
        g_pCoverSpriteSet->Term(true);
        RemoveCoverImageSets();
    }
    if (nLevel != 0)
    {
        char szFolder[64], szItem[64], szImages[64];
        SetupCoverSpritePaths(nTrack, nLevel, szFolder, sizeof(szFolder), szItem, sizeof(szItem),
                              szImages, sizeof(szImages));
        CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(szImages) : nullptr;
        if (!pDir)
        {
            // The old set is already gone at this point, so zeros are the true record, and a later
            // call for the same level tries again instead of returning early.
            g_Level.nCoverLevel = 0;
            g_Level.nCoverTrack = 0;
            return;
        }
        if (CImageMgr* pImages = g_Kel.GetImageMgr())
            pImages->AddImageSets(pDir, kSetName, "_");
        g_pCoverSpriteSet->Init(szFolder, szItem, kSetName, szImages, kCoverZ, kCoverSpriteId,
                                nullptr, true);
    }
    g_Level.nCoverLevel = nLevel;
    g_Level.nCoverTrack = nTrack;
}

namespace
{
// Rebuilds the loaded set's images with the image manager's operation; a
// folder that is gone unloads the set.
void RebuildCoverImages(int (CImageMgr::*pfn)(CRezDir*, const char*, const char*))
{
    if (g_Level.nCoverLevel == 0)
        return;
    char szFolder[64], szItem[64], szImages[64];
    CRezDir* pDir = FindImageFolder(szFolder, sizeof(szFolder), szItem, sizeof(szItem), szImages,
                                    sizeof(szImages));
    if (!pDir)
    {
        g_Level.nCoverLevel = 0;
        g_Level.nCoverTrack = 0;
        return;
    }
    if (CImageMgr* pImages = g_Kel.GetImageMgr())
        (pImages->*pfn)(pDir, kSetName, "_");
}
} // namespace

void ReCreateCoverSpriteImages()
{
    // Both rebuild calls differ just in the image manager's method, so it is passed as a member
    // pointer.
    RebuildCoverImages(&CImageMgr::ReCreateImageSets);
}

void RestoreCoverSpriteImages()
{
    RebuildCoverImages(&CImageMgr::RestoreImageSets);
}

void CoverSprites_Create()
{
    if (!g_pCoverSpriteSet)
        g_pCoverSpriteSet = new CSpriteSet(&g_Kel, true);
    g_Level.nCoverLevel = 0;
    g_Level.nCoverTrack = 0;
}

void CoverSprites_Delete()
{
    // Deleting a null set does nothing, so a call without CoverSprites_Create is allowed. The set
    // goes before its images here too.
    delete g_pCoverSpriteSet;
    g_pCoverSpriteSet = nullptr;
    if (g_Level.nCoverLevel != 0 || g_Level.nCoverTrack != 0)
    {
        RemoveCoverImageSets();
        g_Level.nCoverLevel = 0;
        g_Level.nCoverTrack = 0;
    }
}
