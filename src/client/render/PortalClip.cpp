/*
 * Narrows a culling process's frustum to what a portal lets its camera see. The vertices are moved
 * into camera space and projected, PortalClipRect gathers their bounding rectangle, and the
 * frustum sides are pulled in to it. The process is written only after the last test has passed,
 * so a false result leaves its frustum alone. The ray test at the end shares nothing with the
 * clipping.
 */
#include "client/render/PortalClip.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/portal/NiPortal.h"

#include <algorithm>

namespace
{
struct PortalClipRect
{
    // Inverted limits let the first Extend set all four sides. A rectangle never extended keeps
    // maxX below any real left side, so a polygon wholly behind the camera fails the overlap test.
    float minX = 3.4028235e38f;
    float maxX = -3.4028235e38f;
    float minY = 3.4028235e38f;
    float maxY = -3.4028235e38f;
    void Extend(float x, float y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

constexpr float PORTAL_CLIP_EPSILON = 1e-7f;

// The point where the edge from a to b (camera space: x depth, y up, z right) reaches the
// depth epsilon, projected.
void PortalClipCut(const NiPoint3& a, const NiPoint3& b, PortalClipRect& rect)
{
    // Used only for edges whose ends lie on different sides of the epsilon, so the divisor is not
    // zero. The tiny depth throws the point far out: from (2, 0, 0) to (-2, 0, 4), k is about 0.5
    // and the result about 2 / 1e-7 = 2e7, beyond any usual frustum side.
    const float k = (PORTAL_CLIP_EPSILON - a.x) / (b.x - a.x);
    rect.Extend((a.z + k * (b.z - a.z)) / PORTAL_CLIP_EPSILON, (a.y + k * (b.y - a.y)) / PORTAL_CLIP_EPSILON);
}
} // namespace

bool ClipFrustumToPortal(const NiPortal* portal, NiCullingProcess* process)
{
    if (!portal)
        return false;
    return ClipFrustumToPolygon(portal->GetWorldVertices(), portal->GetVertexCount(), process);
}

bool ClipFrustumToPolygon(const NiPoint3* vertices, unsigned int count, NiCullingProcess* process)
{
    if (!vertices || count < 3 || !process || !process->GetCamera())
        return false;
    const NiCamera& camera = *process->GetCamera();
    const NiPoint3& eye = camera.GetWorldTranslate();
    const NiPoint3 normal = (vertices[1] - vertices[0]).UnitCross(vertices[2] - vertices[0]);
    // The first three vertices fix the facing, so their winding order matters; an eye exactly in
    // the plane gives 0 and passes.
    if ((eye - vertices[0]).Dot(normal) < 0.0f)
        return false;

    const float scale = camera.GetWorldScale();
    // The transpose undoes the rotation and a world scale of 2 is undone by 0.5; a scale of 0
    // counts as 1 to avoid the division.
    const NiMatrix3 toCamera = camera.GetWorldRotate().Transpose() * (scale != 0.0f ? 1.0f / scale : 1.0f);
    NiFrustum frustum = process->GetFrustum();
    PortalClipRect rect;
    if (frustum.m_bOrtho)
    {
        for (unsigned int i = 0; i < count; i++)
        {
            // An orthographic view has no division by depth, so points behind the camera count as
            // well.
            const NiPoint3 p = toCamera * (vertices[i] - eye);
            rect.Extend(p.z, p.y);
        }
    }
    else
    {
        NiPoint3 first, previous;
        int firstSide = 0, previousSide = 0;
        for (unsigned int i = 0; i < count; i++)
        {
            const NiPoint3 p = toCamera * (vertices[i] - eye);
            const int side = p.x > PORTAL_CLIP_EPSILON ? 1 : -1;
            if (side > 0)
                rect.Extend(p.z / p.x, p.y / p.x);
            if (i == 0)
            {
                first = p;
                firstSide = side;
            }
            else if (side != previousSide)
                PortalClipCut(previous, p, rect);
            previous = p;
            previousSide = side;
        }
        // The loop joins each vertex to the one before it; the closing edge from last to first can
        // cross the epsilon too.
        if (firstSide != previousSide)
            PortalClipCut(previous, first, rect);
    }
    if (rect.maxX <= frustum.m_fLeft || rect.minX >= frustum.m_fRight || rect.maxY <= frustum.m_fBottom ||
        rect.minY >= frustum.m_fTop)
        return false;
    frustum.m_fLeft = std::max(frustum.m_fLeft, rect.minX);
    frustum.m_fRight = std::min(frustum.m_fRight, rect.maxX);
    frustum.m_fBottom = std::max(frustum.m_fBottom, rect.minY);
    frustum.m_fTop = std::min(frustum.m_fTop, rect.maxY);
    process->SetFrustum(frustum);
    return true;
}

bool IntersectRayPlane(const D3DXPLANE& plane, const D3DXVECTOR3& start, const D3DXVECTOR3& direction,
                       D3DXVECTOR3& point, float length)
{
    const D3DXVECTOR3 end(start.x + direction.x * length, start.y + direction.y * length,
                          start.z + direction.z * length);
    // Null, and so false, when the direction runs parallel to the plane; a length of 0 gives the
    // same, since both points coincide.
    return D3DXPlaneIntersectLine(&point, &plane, &start, &end) != nullptr;
}
