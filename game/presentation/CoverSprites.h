// The map cover sprites: the one set of cut-out pictures laid over a level's
// map (or the title's town), owned by the game manager.
#pragma once

class CSpriteSet;

// The track and level whose set is laid: g_Level.nCoverTrack, nCoverLevel.
extern CSpriteSet* g_pCoverSpriteSet;

// The folder of the layout item, the item and the image folder of a level
// (the track takes no part); false for level 0.
bool SetupCoverSpritePaths(int nTrack, int nLevel, char* pFolder, int nFolderSize, char* pItem,
                           int nItemSize, char* pImageFolder, int nImageFolderSize);
// Makes the set of (track, level) current; level 0 removes it.
void CreateCoverSpritesForLevel(int nTrack, int nLevel);
void ReCreateCoverSpriteImages();
void RestoreCoverSpriteImages();
// Start-up and shut-down of the set object.
void CoverSprites_Create();
void CoverSprites_Delete();
