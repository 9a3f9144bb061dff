// Horizon occlusion: one screen height per column up to which nearer terrain already covers the
// picture. A two-quad box whose upper quad and vertical edges lie at or below it is hidden; a
// terrain box that is shown raises it with its lower quad. The horizon-culled lists the sorter
// filled are drawn in HorizonRender.cpp.
#include "client/render/Accumulator.h"
#include "client/render/Camera.h"
#include "client/render/DebugDraw.h"
#include "client/render/RenderLists.h"
#include "client/render/TwoQuad.h"
#include "client/util/Assert.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/main/NiTriStrips.h"
#include "platform/d3dx9/D3DX9.h"

#include <cmath>
#include <cstring>

bool CRenderer::ms_horizonCulling = true;
bool CRenderer::ms_renderHorizonBuffer = false;
bool CRenderer::ms_bRenderTwoQuad = false;
bool CRenderer::ms_modelHorizon = true;
bool CRenderer::ms_meshHorizonCull = false;
bool CRenderer::ms_renderFar = true;
bool CRenderer::ms_ftrnHorizon = true;
bool CRenderer::ms_horizonAngle = true;
bool CRenderer::ms_outdoors = true;
bool CRenderer::ms_firstGeometryOnly = false;
// Only the starting value: BeginHorizonCulling replaces it with the camera's near distance, and
// ProjectSegment clips against it.
float CRenderer::ms_horizonNear = 6.0f;

namespace
{
// Terrain boxes larger than this on screen do not raise the horizon.
constexpr float HORIZON_WRITE_SIZE_LIMIT = 1600.0f;

// 1 / sqrt(value): the bit-pattern guess and one Newton step.
float HorizonFastInverseSqrt(float value)
{
    // The bits are copied with memcpy because reading a float through an integer pointer is
    // undefined behaviour.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    bits = 0x5F3759DFu - (bits >> 1);
    float guess = 0.0f;
    std::memcpy(&guess, &bits, sizeof(guess));
    // For 4 the guess is about 0.4831 and the step brings it to about 0.4992, against an exact
    // 0.5. For 0 the result is huge but finite, about 2e19, so no division by zero arises.
    return guess * (1.5f - 0.5f * value * guess * guess);
}

} // namespace

// Allows horizon culling only while the view is within 0.4 radians (about 23 degrees) of level. A
// direction z of 0.3 gives about 0.305 and passes; 0.5 gives about 0.524 and does not. A null
// camera leaves the flag as it was.
void UpdateHorizonCullingAngle(NiCamera* pCamera)
{
    KASSERT(pCamera);
    if (!pCamera)
        return;
    // The clamp keeps asin within its domain when rounding pushes a unit vector's z slightly past
    // 1.
    const float z = pCamera->GetWorldDirection().z;
    CRenderer::ms_horizonAngle = std::fabs(std::asin(z < -1.0f ? -1.0f : (z > 1.0f ? 1.0f : z))) <= 0.4f;
}

bool CRenderer::IsHorizonCullingActive()
{
    return ms_horizonCulling && ms_horizonAngle && ms_outdoors;
}

// Starts a new horizon: takes over the camera's view, then empties the columns and the culled
// lists. It has to run before the frame's first box is tested, or heights and lists from the
// previous view would still count. With a null camera the previous view stays in use, but
// everything is still emptied.
void CRenderer::BeginHorizonCulling(CCamera* camera)
{
    if (camera)
    {
        const NiPoint3& position = camera->GetPosition();
        const NiPoint3& target = camera->GetTarget();
        const D3DXVECTOR3 eye(position.x, position.y, position.z);
        const D3DXVECTOR3 at(target.x, target.y, target.z);
        const D3DXVECTOR3 up(0.0f, 0.0f, 1.0f);
        D3DXMATRIX view, projection, viewProjection;
        D3DXMatrixLookAtRH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovRH(&projection, camera->GetFOV(), camera->GetAspect(), camera->GetNear(),
                                   camera->GetFar());
        // View comes first because D3DX multiplies row vectors from the left; ProjectSegment reads
        // the copied 16 floats in that same layout, with the translation in elements 12 to 15.
        D3DXMatrixMultiply(&viewProjection, &view, &projection);
        std::memcpy(m_horizonViewProjection, &viewProjection.m[0][0], sizeof(m_horizonViewProjection));
        ms_horizonNear = camera->GetNear();
        m_horizonScreenWidth = static_cast<float>(m_width);
        m_horizonScreenHeight = static_cast<float>(m_height);
        m_horizonPosition = position;
        m_horizonDirection = camera->GetDirection();
        const float length = m_horizonDirection.Length();
        // A direction too short to normalize is kept as it is, which avoids dividing by almost
        // zero.
        if (length > 0.00001f)
            m_horizonDirection = m_horizonDirection * (1.0f / length);
        // Screen size of a unit length at unit distance: a width of 800 and a field of view of
        // pi/2 give 800 / (1 * 2) = 400.
        m_horizonPixelScale = static_cast<float>(m_width) / (std::tan(camera->GetFOV() * 0.5f) * 2.0f);
    }
    // Screen heights grow upward from 0 at the bottom edge, so 0 means that nothing is covered
    // yet.
    std::fill(m_horizon.columns.begin(), m_horizon.columns.end(), 0.0f);
    SSceneLists& lists = *m_spSceneLists;
    lists.ClearHorizonCulledTerrainSectors();
    lists.horizonCulledGeometryList.clear();
    lists.horizonCulledBatchRenderGeometrys.clear();
    lists.horizonCulledFarTerrainSectorList.clear();
    lists.horizonCulledAlphaGeometryList.clear();
    EnsureEngineObjects();
    m_sortVisibleArray->RemoveAll();
}

// Projects a world segment to screen coordinates, cutting it at the near limit first. Returns
// false when both ends lie behind that limit or no finite position results; the outputs are then
// not to be used.
bool CRenderer::ProjectSegment(const NiPoint3& a, const NiPoint3& b, float& x0, float& y0, float& x1, float& y1) const
{
    const float* m = m_horizonViewProjection;
    auto clip = [m](const NiPoint3& p, float out[4]) {
        for (int c = 0; c < 4; ++c)
            out[c] = p.x * m[c] + p.y * m[4 + c] + p.z * m[8 + c] + m[12 + c];
    };
    float pa[4], pb[4];
    clip(a, pa);
    clip(b, pb);
    const float nearZ = ms_horizonNear;
    const bool frontA = pa[2] > nearZ;
    const bool frontB = pb[2] > nearZ;
    if (!frontA && !frontB)
        return false;
    // Only one end is behind, so it slides along the segment to the limit. With a limit of 6 and
    // depths 2 and 10, t is (6 - 2) / (10 - 2) = 0.5. All four components move together, before
    // the divide by w, because interpolation is linear only there.
    if (!frontA || !frontB)
    {
        float* behind = frontA ? pb : pa;
        const float* other = frontA ? pa : pb;
        const float t = (nearZ - behind[2]) / (other[2] - behind[2]);
        for (int c = 0; c < 4; ++c)
            behind[c] += t * (other[c] - behind[c]);
    }
    if (pa[3] == 0.0f || pb[3] == 0.0f)
        return false;
    // Maps -1..1 to 0..width and 0..height. Y is not flipped as in window coordinates, so a larger
    // value is higher in the picture, as the columns expect.
    x0 = (pa[0] / pa[3] + 1.0f) * m_horizonScreenWidth * 0.5f;
    y0 = (pa[1] / pa[3] + 1.0f) * m_horizonScreenHeight * 0.5f;
    x1 = (pb[0] / pb[3] + 1.0f) * m_horizonScreenWidth * 0.5f;
    y1 = (pb[1] / pb[3] + 1.0f) * m_horizonScreenHeight * 0.5f;
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
}

namespace
{
// The columns a screen segment covers after ordering and clipping to the screen: first..last
// (empty when first > last), the height at the first column and the step per column. False when
// the segment lies beside the screen (right limit as the caller gives it).
struct HorizonSpan
{
    int first = 0;
    int last = -1;
    float y = 0.0f;
    float slope = 0.0f;
};

// Shared by the test and the write so that both cover columns by the same rule. The span is filled
// completely only when true is returned.
bool HorizonSpanOf(float x0, float y0, float x1, float y1, int width, bool write, HorizonSpan& span)
{
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)) || width <= 0)
        return false;
    if (x0 > x1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float right = static_cast<float>(width - 1);
    if (x1 < 0.0f || (write ? x0 >= right : x0 > right))
        return false;
    span.slope = x1 != x0 ? (y1 - y0) / (x1 - x0) : 0.0f;
    // Moves the start to the left screen edge along the slope: from (-2, 10) to (6, 26) the slope
    // is 2, so the height at x = 0 becomes 14.
    if (x0 < 0.0f)
    {
        y0 -= x0 * span.slope;
        x0 = 0.0f;
    }
    if (x1 > right)
        x1 = right;
    // A column counts when its centre, column + 0.5, lies within the segment. One from x 3.6 to
    // 4.2 passes no centre: first is 4 and last is 3, an empty span.
    span.first = static_cast<int>(std::ceil(x0 - 0.5f));
    span.last = static_cast<int>(std::floor(x1 - 0.5f));
    if (span.last > width - 1)
        span.last = width - 1;
    span.y = y0;
    return true;
}
} // namespace

// Hidden means that no covered column has a horizon below the segment; equal height still counts
// as hidden. A segment beside the screen or with an empty span is hidden too, since it can show
// nothing.
bool CRenderer::IsSegmentHidden(float x0, float y0, float x1, float y1) const
{
    HorizonSpan span;
    const int width = static_cast<int>(m_horizon.columns.size());
    if (!HorizonSpanOf(x0, y0, x1, y1, width, false, span))
        return true;
    float y = span.y;
    for (int column = span.first; column <= span.last; ++column, y += span.slope)
        if (m_horizon.columns[static_cast<size_t>(column)] < y)
            return false;
    return true;
}

void CRenderer::WriteSegment(float x0, float y0, float x1, float y1)
{
    HorizonSpan span;
    const int width = static_cast<int>(m_horizon.columns.size());
    if (!HorizonSpanOf(x0, y0, x1, y1, width, true, span))
        return;
    float y = span.y;
    for (int column = span.first; column <= span.last; ++column, y += span.slope)
    {
        float& height = m_horizon.columns[static_cast<size_t>(column)];
        // Heights only ever rise until the next BeginHorizonCulling, so the order in which the
        // edges of one box are written does not matter.
        if (y > height)
            height = y;
    }
}

// Tests a box and, on request, lets it raise the horizon. Columns store no distance, so callers
// must go from near to far; otherwise a far box could hide a nearer one. The test precedes the
// write so that a box is never judged against its own heights.
bool CRenderer::IsHiddenByHorizon(const CTwoQuad& twoQuad, bool bWriteBuffer)
{
    KASSERT(!bWriteBuffer ||
            (bWriteBuffer && (CTwoQuad::TWO_QUAD_TRN == twoQuad.type || CTwoQuad::TWO_QUAD_FAR_TRN == twoQuad.type)));
    const NiPoint3* upper = twoQuad.upper;
    const NiPoint3* lower = twoQuad.lower;
    // The upper quad, then the vertical edges; the first visible one decides.
    const NiPoint3* edges[8][2] = {
        {&upper[0], &upper[1]}, {&upper[1], &upper[2]}, {&upper[2], &upper[3]}, {&upper[3], &upper[0]},
        {&upper[0], &lower[0]}, {&upper[1], &lower[1]}, {&upper[2], &lower[2]}, {&upper[3], &lower[3]},
    };
    bool visible = false;
    for (const auto& edge : edges)
    {
        float x0, y0, x1, y1;
        // An edge that cannot be projected has no say, so a box with all eight edges behind the
        // near limit is reported hidden.
        if (ProjectSegment(*edge[0], *edge[1], x0, y0, x1, y1) && !IsSegmentHidden(x0, y0, x1, y1))
        {
            visible = true;
            break;
        }
    }
    if (!visible)
        return true;
    if (!bWriteBuffer)
        return false;
    const float dx = twoQuad.centerX - m_horizonPosition.x;
    const float dy = twoQuad.centerY - m_horizonPosition.y;
    const float dz = m_horizonPosition.z;
    // Estimated screen size, shrinking as the view tilts away from level. With a direction z of
    // 0.2, a half height of 50, a scale of 400 and a distance of 100 it is 0.8 * 50 * 400 / 100 =
    // 160, and the box is written.
    const float size = (1.0f - std::fabs(m_horizonDirection.z)) * twoQuad.halfHeight * m_horizonPixelScale *
                       HorizonFastInverseSqrt(dx * dx + dy * dy + dz * dz);
    if (size <= HORIZON_WRITE_SIZE_LIMIT)
    {
        // The modulo closes the quad with the edge from corner 3 back to 0. Testing the upper quad
        // but raising with the lower one errs toward showing what lies behind.
        for (int i = 0; i < 4; ++i)
        {
            float x0, y0, x1, y1;
            if (ProjectSegment(lower[i], lower[(i + 1) % 4], x0, y0, x1, y1))
                WriteSegment(x0, y0, x1, y1);
        }
    }
    return false;
}

// The return value tells whether an answer is stored, the output what it is, so a stored 0 differs
// from no entry. Without an entry the output is left untouched.
bool CRenderer::FindBgModelVisibility(NiAVObject* root, uint8_t& visible) const
{
    const auto found = m_spSceneLists->bgModelVisibility.find(root);
    if (found == m_spSceneLists->bgModelVisibility.end())
        return false;
    visible = found->second;
    return true;
}

void CRenderer::SetBgModelVisibility(NiAVObject* root, uint8_t visible)
{
    // Unlike an assignment, emplace does not overwrite a value already stored for this root.
    m_spSceneLists->bgModelVisibility.emplace(root, visible);
}
