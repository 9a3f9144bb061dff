#include "engine/main/NiMath.h"

namespace
{
// A linear congruential generator whose bits 16-30 are the result: every seed gives the
// same sequence on every machine.
thread_local uint32_t g_uiNiRandomState = 1;
} // namespace

void NiSeedRandom(uint32_t uiSeed)
{
    g_uiNiRandomState = uiSeed;
}

int32_t NiRandom15()
{
    g_uiNiRandomState = g_uiNiRandomState * 1103515245u + 12345u;
    return static_cast<int32_t>((g_uiNiRandomState >> 16) & 0x7fffu);
}
