#pragma once
// The two-quad record of horizon occlusion: an upper quad on or above every vertex of a piece of
// ground or a model and a lower quad on or below them, in world space. Terrain and far-terrain
// sectors, background meshes and background models carry one as extra data "twoQuad".
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

class NiObjectNET;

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

// A background mesh's record names the model root node that owns the mesh.
struct CTwoQuadBgMesh : CTwoQuad
{
    NiObjectNET* modelRootNode = nullptr;
};

// "twoQuad" extra data made at run time. Only records of this class are read: binary extra data
// of the same name that came with a file could carry any bytes, a root pointer among them, and
// is ignored.
class CTwoQuadExtraData : public NiBinaryExtraData
{
    NiDeclareRTTI;

public:
    explicit CTwoQuadExtraData(const CTwoQuad& record);
    explicit CTwoQuadExtraData(const CTwoQuadBgMesh& record);
    NiObject* CreateClone(NiCloningProcess& kCloning) override;

private:
    CTwoQuadExtraData() = default;
};

// Attaches the record as "twoQuad" (replacing an earlier one).
void AttachTwoQuad(NiObjectNET* object, const CTwoQuad& record);
void AttachTwoQuad(NiObjectNET* object, const CTwoQuadBgMesh& record);
// The object's run-time record (any type), or null; size is the record's size in bytes.
const CTwoQuad* FindTwoQuad(const NiObjectNET* object, unsigned int* size = nullptr);
// The record of a background mesh, or null when the object carries none of that type and size.
const CTwoQuadBgMesh* FindTwoQuadBgMesh(const NiObjectNET* object);
