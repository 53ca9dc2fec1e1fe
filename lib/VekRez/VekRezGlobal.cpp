/*
 * Creates the shared resource access object, which borrows g_RezMgr, and its interface pointer.
 */
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekRez/VekRez.h"

CVekRezWrapRezMgr g_VekRezWrapRezMgr(&g_RezMgr);
CVekRez* g_pVekRez = &g_VekRezWrapRezMgr;
