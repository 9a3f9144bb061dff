/*
 * Draws a ribbon that follows a moving node. Init checks its numbers, lays a strip of edge pairs
 * at the node's place and hangs the shape, with its light and render properties, on the root. Each
 * Update lets UpdateQuads push the node's newest edge into the front of m_points, then copies the
 * filled part into the shape's own vertex array. The two sets of arrays are separate: m_points and
 * m_uvs belong to the trail, the others to the shape's data. Update works only on a trail that
 * IsBuilt accepts.
 */
#include "client/scene/EffectKind.h"

#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/util/Assert.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiMemObject.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// Takes the arrays from the engine's allocator because the geometry data that gets them frees them
// there. No constructor runs, so an element has to be written before it is read.
template <class T>
T* TrailAllocate(unsigned int count)
{
    return static_cast<T*>(NiMemAlloc(sizeof(T) * count));
}

// A point on the curve from p1 (s = 0) to p2 (s = 1) that leaves along t1 and arrives along t2.
NiPoint3 HermitePoint(const NiPoint3& p1, const NiPoint3& t1, const NiPoint3& p2, const NiPoint3& t2, float s)
{
    const D3DXVECTOR3 v1(p1.x, p1.y, p1.z);
    const D3DXVECTOR3 tan1(t1.x, t1.y, t1.z);
    const D3DXVECTOR3 v2(p2.x, p2.y, p2.z);
    const D3DXVECTOR3 tan2(t2.x, t2.y, t2.z);
    D3DXVECTOR3 out;
    D3DXVec3Hermite(&out, &v1, &tan1, &v2, &tan2, s);
    return NiPoint3(out.x, out.y, out.z);
}

void TrailAttachProperties(NiTriShape* shape, const char* textureName)
{
    shape->AttachProperty(CreateBlendedAlphaProperty(1));

    NiZBufferProperty* depth = new NiZBufferProperty;
    // The trail is drawn whatever depth lies before it and leaves no depth of its own.
    depth->SetZBufferTest(false);
    depth->SetZBufferWrite(false);
    depth->SetTestFunction(NiZBufferProperty::TEST_LESS);
    shape->AttachProperty(depth);

    NiStencilProperty* stencil = new NiStencilProperty;
    stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    shape->AttachProperty(stencil);

    NiVertexColorProperty* vertexColor = new NiVertexColorProperty;
    vertexColor->SetFlags(static_cast<uint16_t>(vertexColor->GetFlags() & ~0x0030u));
    shape->AttachProperty(vertexColor);

    NiMaterialProperty* material = static_cast<NiMaterialProperty*>(shape->GetProperty(NiProperty::MATERIAL));
    if (!material)
    {
        material = new NiMaterialProperty;
        shape->AttachProperty(material);
    }
    material->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetAlpha(1.0f);

    NiTexture* texture = CTexturePalette::Exists() && textureName && textureName[0]
                             ? CTexturePalette::Get()->FindOrLoadTexture(textureName)
                             : nullptr;
    NiTexturingProperty* texturing = new NiTexturingProperty;
    texturing->SetBaseMap(new NiTexturingProperty::Map(texture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                       NiTexturingProperty::FILTER_BILERP));
    NiTexture* shaderTexture = NiIsKindOf(NiSourceTexture, texture) ? texture : nullptr;
    texturing->SetShaderMap(0,
                            new NiTexturingProperty::ShaderMap(shaderTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                               NiTexturingProperty::FILTER_BILERP, 0));
    texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    texturing->SetBaseFilterMode(NiTexturingProperty::FILTER_BILERP);
    shape->AttachProperty(texturing);
}
} // namespace

CEffectKindTrail::~CEffectKindTrail()
{
    Release();
}

// The light is detached while both pointers still stand. The pointers are null afterwards, so the
// destructor can run this again after the owner has called it.
void CEffectKindTrail::Release()
{
    // The shape's data owns its own arrays; only the trail's edge and coordinate lists are ours.
    if (m_spLight && m_spRoot)
        m_spLight->DetachAffectedNode(m_spRoot);
    m_spLight = nullptr;
    m_spTrailShape = nullptr;
    m_spRoot = nullptr;
    delete[] m_points;
    m_points = nullptr;
    delete[] m_uvs;
    m_uvs = nullptr;
}

void CEffectKindTrail::Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target,
                            float heightOffset, float speed, float param, bool, int32_t id)
{
    Init(root, node, point, target, heightOffset, speed, param, "", id);
}

// Gives the base's parameters its own meanings: trail.x is the length of an edge along the node's
// z axis, trail.y the life in seconds, trail.z the loop switch (0 for none); speed is the longest
// step laid without dividing it, and quadCount the number of edge pairs.
void CEffectKindTrail::Init(NiNode* root, NiNode* node, const NiPoint3& colour, const NiPoint3& trail,
                            float heightOffset, float speed, float quadCount, const char* textureName, int32_t id)
{
    CEffectKind::Init(root, node, colour, trail, heightOffset, speed, quadCount, false, id);
    m_MaxTrailDivide_Length = speed;
    m_currCount = 0;
    // Written as a negated comparison so that NaN is refused too.
    if (!(speed > 0.0f))
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "CEffectKindTrail: %s (%g): no trail", "speed > 0", static_cast<double>(speed));
        return;
    }
    if (!(quadCount >= static_cast<float>(TRAIL_MIN_QUADS) && quadCount <= static_cast<float>(TRAIL_MAX_QUADS)))
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "CEffectKindTrail: %s (%g): no trail", "quad count outside 2..4999",
                    static_cast<double>(quadCount));
        return;
    }
    if (!m_spRoot || !m_spNode)
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "CEffectKindTrail: %s (%g): no trail", "the effect has no source node to follow",
                    0.0);
        return;
    }
    const unsigned int n = static_cast<unsigned int>(quadCount);
    m_quadsCount = n;
    m_lifeTime = trail.y;
    m_fadeEndTime = m_lifeTime + TRAIL_FADE_TIME;
    m_bLoop = static_cast<int32_t>(trail.z);
    m_nodeRotation = m_spNode->GetWorldRotate();
    m_nodePos = m_spNode->GetWorldTranslate();
    m_directAxis = NiPoint3(0.0f, 0.0f, trail.x);

    // Four pairs, for example, give 8 vertices and 6 triangles, which is 3 quads. The upper limit
    // of 4999 pairs keeps the count at 9998 vertices, within the 16-bit indices.
    const unsigned int vertices = 2 * n;
    const unsigned int triangles = 2 * n - 2;
    m_points = new NiPoint3[vertices];
    m_uvs = new NiPoint2[vertices];
    const NiPoint3 up = m_nodePos + m_nodeRotation * m_directAxis;
    for (unsigned int k = 0; k < n; k++)
    {
        m_points[2 * k] = m_nodePos;
        m_points[2 * k + 1] = up;
    }
    NiPoint3* dataVertices = TrailAllocate<NiPoint3>(vertices);
    NiPoint3* dataNormals = TrailAllocate<NiPoint3>(vertices);
    NiColorA* dataColors = TrailAllocate<NiColorA>(vertices);
    NiPoint2* dataUVs = TrailAllocate<NiPoint2>(vertices);
    for (unsigned int j = 0; j < vertices; j++)
    {
        dataVertices[j] = m_nodePos;
        dataNormals[j] = NiPoint3(1.0f, 0.0f, 0.0f);
        dataColors[j] = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
        // The texture runs along the pairs and across the edge: with n = 4 the first coordinate is
        // 0, 0.25, 0.5 and 0.75, the second 0 at the node and 1 at the far end.
        m_uvs[j] = NiPoint2(static_cast<float>(j / 2) / static_cast<float>(n), static_cast<float>(j % 2));
        dataUVs[j] = m_uvs[j];
    }
    unsigned short* indices = TrailAllocate<unsigned short>(3 * triangles);
    for (unsigned int q = 0; q + 1 < n; q++)
    {
        const unsigned short a = static_cast<unsigned short>(2 * q);
        unsigned short* tri = indices + 6 * q;
        // The quad between two pairs as two triangles wound the same way: for q = 1 they are 2, 3,
        // 4 and 3, 5, 4.
        tri[0] = a;
        tri[1] = static_cast<unsigned short>(a + 1);
        tri[2] = static_cast<unsigned short>(a + 2);
        tri[3] = static_cast<unsigned short>(a + 1);
        tri[4] = static_cast<unsigned short>(a + 3);
        tri[5] = static_cast<unsigned short>(a + 2);
    }
    for (int i = 0; i < 3; i++)
    {
        m_downPoint[i] = m_points[0];
        m_upPoint[i] = m_points[1];
    }

    NiTriShapeDynamicData* data =
        new NiTriShapeDynamicData(static_cast<unsigned short>(vertices), dataVertices, dataNormals, dataColors, dataUVs,
                                  1, 0, static_cast<unsigned short>(triangles), indices,
                                  static_cast<unsigned short>(vertices), static_cast<unsigned short>(triangles));
    data->SetConsistency(NiGeometryData::VOLATILE);
    data->SetBound(NiBound(NiPoint3(0.0f, 0.0f, 0.0f), 10000.0f));

    // A colour of zero length means white; taken as it is, it would make a black light.
    const NiColor light = colour.Length() == 0.0f ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(colour.x, colour.y, colour.z);
    m_spLight = new NiAmbientLight;
    m_spLight->SetAmbientColor(light);
    m_spLight->SetDimmer(1.5f);
    m_spLight->AttachAffectedNode(m_spRoot);
    m_spRoot->UpdateEffects();

    m_spTrailShape = new NiTriShape(data);
    m_spRoot->AttachChild(m_spTrailShape);
    TrailAttachProperties(m_spTrailShape, textureName);
    m_spRoot->Update(0.0f, true);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
}

bool CEffectKindTrail::Update(float time, const NiPoint3&, const NiPoint3&, const NiMatrix3&)
{
    if (!IsBuilt())
        return false;
    if (m_bLoop == 0)
    {
        // With a life of 2 the trail keeps its full alpha up to 2, then drops to TRAIL_FADE_ALPHA
        // in one step, and ends past 2 + TRAIL_FADE_TIME. A looping trail skips all of this.
        if (time > m_fadeEndTime)
            return false;
        if (time >= m_lifeTime)
        {
            auto* material = static_cast<NiMaterialProperty*>(m_spTrailShape->GetProperty(NiProperty::MATERIAL));
            if (material)
                material->SetAlpha(TRAIL_FADE_ALPHA);
            else
                KASSERT_TEXT(false, "");
        }
    }
    UpdateQuads();
    // clang-format off
    KASSERT(m_currCount <= (int)m_quadsCount);
    KASSERT(m_currCount >= 0);
    // clang-format on
    NiGeometryData* data = m_spTrailShape->GetModelData();
    const unsigned int vertices = 2 * m_quadsCount;
    // Vertices past the filled ones keep the node's starting place from Init, and the active
    // counts still cover them.
    const unsigned int filled = 2 * static_cast<unsigned int>(std::clamp<int32_t>(m_currCount, 0, m_quadsCount));
    std::copy(m_points, m_points + filled, data->GetVertices());
    std::copy(m_uvs, m_uvs + filled, data->GetTextures());
    auto* shapeData = static_cast<NiTriShapeDynamicData*>(data);
    shapeData->SetActiveTriangleCount(static_cast<unsigned short>(vertices - 2));
    shapeData->SetActiveVertexCount(static_cast<unsigned short>(vertices));
    data->MarkAsChanged(15);
    NiBound bound;
    bound.ComputeFromData(static_cast<int>(vertices), data->GetVertices());
    data->SetBound(bound);
    m_spTrailShape->Update(0.0f, true);
    return true;
}

// Moves the stored pairs back and puts the node's present edge, or several interpolated ones after
// a long step, in front. Pair 0 is the newest; even entries are the node's place, odd ones the far
// end of the edge.
void CEffectKindTrail::UpdateQuads()
{
    const int32_t n = static_cast<int32_t>(m_quadsCount);
    m_nodeRotation = m_spNode->GetWorldRotate();
    m_nodePos = m_spNode->GetWorldTranslate();
    const NiPoint3 down = m_nodePos;
    const NiPoint3 up = down + m_nodeRotation * m_directAxis;
    // Only the far end's way is measured, so a node that turns in place can also need a divided
    // step.
    const float s = (m_upPoint[0] - up).Length();
    int32_t count = 1;
    if (s <= m_MaxTrailDivide_Length)
    {
        // Runs from the tail so that no pair is overwritten before it is copied; the oldest falls
        // off.
        for (int32_t k = n - 1; k >= 1; k--)
        {
            m_points[2 * k] = m_points[2 * k - 2];
            m_points[2 * k + 1] = m_points[2 * k - 1];
        }
        m_points[0] = down;
        m_points[1] = up;
    }
    else
    {
        // The number of steps of the longest length in s, kept within 1..N (a huge or
        // non-finite step fills the whole trail).
        const float steps = s / m_MaxTrailDivide_Length;
        // A step of 7 with a longest length of 2 gives 3.5, cut to 3 pairs, which are laid at 1/4,
        // 2/4 and 3/4 of the curve back to the last edge.
        const int32_t div = steps < static_cast<float>(n) ? std::max(1, static_cast<int32_t>(steps)) : n;
        count = div;
        for (int32_t k = n - 1; k >= div; k--)
        {
            m_points[2 * k] = m_points[2 * (k - div)];
            m_points[2 * k + 1] = m_points[2 * (k - div) + 1];
        }
        const NiPoint3 zero(0.0f, 0.0f, 0.0f);
        // The curve runs from the new edge back to the last one, so its end tangent points from
        // the last edge to the one before. Nothing is known beyond the new edge, hence the zero
        // tangent there.
        const NiPoint3 upTangent = m_upPoint[1] - m_upPoint[0];
        const NiPoint3 downTangent = m_downPoint[1] - m_downPoint[0];
        for (int32_t j = 0; j < div && j < n; j++)
        {
            const float sj = static_cast<float>(j + 1) / static_cast<float>(div + 1);
            m_points[2 * j + 1] = HermitePoint(up, zero, m_upPoint[0], upTangent, sj);
            m_points[2 * j] = HermitePoint(down, zero, m_downPoint[0], downTangent, sj);
        }
    }
    m_currCount = std::min(m_currCount + count, n);
    // Shifted only now, since the step and the tangents above need the earlier edges, and from the
    // oldest on so that none is overwritten too soon.
    m_downPoint[2] = m_downPoint[1];
    m_downPoint[1] = m_downPoint[0];
    m_downPoint[0] = down;
    m_upPoint[2] = m_upPoint[1];
    m_upPoint[1] = m_upPoint[0];
    m_upPoint[0] = up;
}
