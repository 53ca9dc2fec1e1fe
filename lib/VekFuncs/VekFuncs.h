// The motion curves, all in one include.
#pragma once

#include "lib/VekFuncs/VekFuncBaseTXY.h"
#include "lib/VekFuncs/VekFuncCombine.h"
#include "lib/VekFuncs/VekFuncLemniscate.h"
#include "lib/VekFuncs/VekFuncPointList.h"
#include "lib/VekFuncs/VekFuncRotate.h"
#include "lib/VekFuncs/VekFuncSimpProjectile.h"
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"
#include "lib/VekFuncs/VekFuncSimpVerticalBounce.h"
#include "lib/VekFuncs/VekFuncSimpVerticalBounceYFlip.h"
