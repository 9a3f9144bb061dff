#pragma once
// Geometric services of the scene utilities: narrowing a culling process's view frustum to
// the screen rectangle of a portal seen by its camera, and the ray-plane test of the camera.
#include "platform/d3dx9/D3DX9.h"

class NiCullingProcess;
class NiPortal;
class NiPoint3;

// False when the portal has fewer than 3 vertices, faces away from the camera or lies wholly
// outside the frustum (which then stays as it was); otherwise the frustum becomes its
// intersection with the portal's rectangle. The process must have a camera.
bool ClipFrustumToPortal(const NiPortal* portal, NiCullingProcess* process);
// The world vertices given directly (count, array), as the portal would hand them.
bool ClipFrustumToPolygon(const NiPoint3* vertices, unsigned int count, NiCullingProcess* process);
// The point where the segment from start along direction x length meets the plane.
bool IntersectRayPlane(const D3DXPLANE& plane, const D3DXVECTOR3& start, const D3DXVECTOR3& direction,
                       D3DXVECTOR3& point, float length);
