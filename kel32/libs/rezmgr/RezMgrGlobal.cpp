/*
 * Defines the program-wide g_RezMgr that the manager's header declares extern.
 */
#include "kel32/libs/rezmgr/RezMgr.h"

CRezMgr g_RezMgr;
