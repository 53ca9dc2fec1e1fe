// The fade states the game's logics share, beside the engine's LOGICSTATE_*
// (kel32/KelDefs.h): each a set-up state and the state that runs it.
#pragma once

#define LOGICSTATE_FADEIN 12041
#define LOGICSTATE_FADINGIN 12042
#define LOGICSTATE_FADEOUT 12049
#define LOGICSTATE_FADINGOUT 12050
