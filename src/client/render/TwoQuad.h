#pragma once
// The two-quad record of horizon occlusion: an upper quad on or above every vertex of a piece of
// ground or a model and a lower quad on or below them, in world space. Terrain and far-terrain
// sectors, background meshes and background models carry one as binary extra data "twoQuad".
#include "engine/main/NiPoint3.h"

#include <cstdint>

struct CTwoQuadBase
{
    enum : uint8_t
    {
        TWO_QUAD_TRN = 0,      // terrain sector
        TWO_QUAD_BG_MESH = 1,  // background mesh
        TWO_QUAD_FAR_TRN = 2,  // far-terrain sector
        TWO_QUAD_BG_MODEL = 3, // background model
    };
};

struct CTwoQuad : CTwoQuadBase
{
    uint8_t type = TWO_QUAD_TRN;
    // Corners P0..P3; for terrain (min x, min y), (max x, min y), (max x, max y), (min x, max y).
    NiPoint3 upper[4];
    // P4..P7 below P0..P3, in the same order.
    NiPoint3 lower[4];
    float centerX = 0.0f;
    float centerY = 0.0f;
    float halfHeight = 0.0f;
};
static_assert(sizeof(CTwoQuad) == 112, "the record is 112 bytes as extra data");
