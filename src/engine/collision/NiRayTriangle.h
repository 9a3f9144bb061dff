#pragma once

// Intersection of a ray with one triangle, shared by picking, the terrain's
// height queries and the OBB-tree ray query.
#include "engine/main/NiPoint3.h"

// The ray kOrigin + t * kDir (t >= 0) against the triangle (kV0, kV1, kV2).
// Triangles whose |determinant| is below 1e-5 (the ray runs in their plane,
// or they have no area) are never hit. With bFrontOnly only triangles whose
// front face (counter-clockwise winding) looks at the ray origin count.
// On a hit: fT is the ray parameter, fU and fV the barycentric weights of
// kV1 and kV2, and kPoint = kOrigin + fT * kDir.
bool IntersectRayTriangle(const NiPoint3& kOrigin, const NiPoint3& kDir, const NiPoint3& kV0, const NiPoint3& kV1,
                          const NiPoint3& kV2, bool bFrontOnly, NiPoint3& kPoint, float& fT, float& fU, float& fV);
