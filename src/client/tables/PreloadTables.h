#pragma once
// Tables that the start-up worker loads beside the main thread, each into static storage of
// its own: decals, wave motions and the combat stand animations.
#include "client/tables/DecalInfo.h"
#include "client/tables/PcCombatStandAniInfo.h"
#include "client/tables/WaveControllerInfo.h"
