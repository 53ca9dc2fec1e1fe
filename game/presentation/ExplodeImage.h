// A picture on the screen broken into loose pieces (images 1 to n of a set,
// each at its offset inside the whole picture) that fly apart on ballistic
// arcs and fade out while they fall; each piece is a sprite of its own.
#pragma once

class CDynamic;

bool ExplodeImagePieces(const char* pSetName, int* pPieceX, int* pPieceY, int nCount, int nCentreX,
                        int nCentreY, int z, int nWidth, int nHeight, int nMinRise, int nMaxRise,
                        int nMinDrop, int nMaxDrop, int nMinDist, int nMaxDist, int nFlightMs,
                        int nDelayMs, int nFadeStartMs, int nSpriteId, int nDriftX, int nDriftY);

// A piece: its curve (m_pData1), fade ramp (m_pData2), end time in slot 66.
int ExplodeImagePiecesLogic(CDynamic* pObj);
