// The play screen's sub-states: what g_nPlaySubState holds. The town reads
// them; the play state sets them.
#pragma once

#define PLAYSUB_NONE 0
#define PLAYSUB_RESET 1
#define PLAYSUB_PLAY 2
#define PLAYSUB_LEVEL_PREPASS 5
#define PLAYSUB_LEVEL_EARNINGS 6
#define PLAYSUB_LEVEL_PASS 7
#define PLAYSUB_LEVEL_FAIL 8
#define PLAYSUB_INTRO_LEVEL 9
#define PLAYSUB_INTRO_GAMEPLAY 10
#define PLAYSUB_INTRO_GO 11
#define PLAYSUB_TRANSITION 12
#define PLAYSUB_OVER_NAME 13
#define PLAYSUB_OVER_FINAL 14
#define PLAYSUB_EXITING 99
