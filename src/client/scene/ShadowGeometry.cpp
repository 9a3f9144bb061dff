#include "client/scene/ShadowGeometry.h"

#include "client/app/GameApp.h"
#include "client/render/Camera.h"
#include "client/world/GameCamera.h"
#include "client/util/Assert.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiMemObject.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>

namespace
{
// The clear modes of a render-target group: colour, depth and stencil.
constexpr unsigned int SHADOW_CLEAR_ALL = 7;

NiPropertyState* ShadowCasterPropertyState()
{
    NiPropertyState* state = new NiPropertyState;
    NiVertexColorProperty* vertexColor = new NiVertexColorProperty;
    vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    vertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    state->SetProperty(vertexColor);
    NiMaterialProperty* material = new NiMaterialProperty;
    material->SetEmittance(NiColor(0.6f, 0.6f, 0.6f));
    material->SetAlpha(0.6f);
    state->SetProperty(material);
    state->SetProperty(new NiTexturingProperty);
    return state;
}

void ShadowAttachMeshProperties(NiTriShape* shape)
{
    NiZBufferProperty* depth = new NiZBufferProperty;
    depth->SetZBufferTest(true);
    depth->SetZBufferWrite(false);
    depth->SetTestFunction(NiZBufferProperty::TEST_LESSEQUAL);
    shape->AttachProperty(depth);
    // The colour buffer stays as it is: only the stencil changes.
    NiAlphaProperty* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ZERO);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    alpha->SetAlphaTesting(false);
    shape->AttachProperty(alpha);
    NiStencilProperty* stencil = new NiStencilProperty;
    stencil->SetStencilOn(true);
    stencil->SetStencilFunction(NiStencilProperty::TEST_EQUAL);
    stencil->SetStencilReference(0);
    stencil->SetStencilFailAction(NiStencilProperty::ACTION_KEEP);
    stencil->SetStencilPassZFailAction(NiStencilProperty::ACTION_KEEP);
    stencil->SetStencilPassAction(NiStencilProperty::ACTION_INCREMENT);
    stencil->SetDrawMode(NiStencilProperty::DRAW_CCW);
    shape->AttachProperty(stencil);
}

// Draws one caster in the open batch with the material made active for it.
void ShadowBatchRender(NiRenderer* renderer, NiGeometry* geometry)
{
    if (NiTriStrips* strips = NiDynamicCast(NiTriStrips, geometry))
        renderer->BatchRenderStrips(strips);
    else if (NiTriShape* shape = NiDynamicCast(NiTriShape, geometry))
        renderer->BatchRenderShape(shape);
}

NiMaterial* ShadowActiveMaterial(NiGeometry* geometry)
{
    const unsigned int index = geometry->GetActiveMaterialIndex();
    if (index >= geometry->GetMaterialCount())
        return nullptr;
    const NiMaterialSlot* slot = geometry->GetMaterialInstance(index);
    return slot ? slot->GetMaterial() : nullptr;
}
} // namespace

ShadowGeometry::ShadowGeometry(int32_t maxTriangles) : m_visible(8, 8), m_cullingProcess(&m_visible)
{
    m_lightDirection = NiPoint3(0.661f, 0.253f, -0.71f);
    m_lightDirection.Unitize();

    m_spCamera = new NiCamera;
    const NiPoint3 d = m_lightDirection;
    const NiPoint3 u = -NiPoint3::Perpendicular(d);
    NiPoint3 r = d.Cross(u);
    r.Unitize();
    NiMatrix3 rotation;
    rotation.SetCol(0, d);
    rotation.SetCol(1, u);
    rotation.SetCol(2, r);
    m_spCamera->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    m_spCamera->SetRotate(rotation);
    m_spCamera->Update(0.0f);
    NiFrustum frustum = m_spCamera->GetViewFrustum();
    frustum.m_fNear = 1.0f;
    frustum.m_fFar = 10000.0f;
    frustum.m_bOrtho = false;
    m_spCamera->SetViewFrustum(frustum);

    m_spShadowMaterial = NiSingleShaderMaterial::Create("Shadow", true);
    m_spShadowSkinnedMaterial = NiSingleShaderMaterial::Create("ShadowSkinned", true);
    m_spCasterPropertyState = ShadowCasterPropertyState();

    m_maxTriangles = maxTriangles > 0 ? maxTriangles : DEFAULT_MAX_TRIANGLES;
    // Every triangle has its own three vertices, all named by 16-bit indices.
    if (m_maxTriangles > MAX_TRIANGLES)
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "ShadowGeometry: a budget of %d triangles is clamped to %d (16-bit indices)",
                    m_maxTriangles, MAX_TRIANGLES);
        m_maxTriangles = MAX_TRIANGLES;
    }
    m_maxVertices = 3 * m_maxTriangles;
    NiPoint3* positions = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * m_maxVertices));
    NiPoint2* uvs = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * m_maxVertices));
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3 * m_maxTriangles));
    std::fill(positions, positions + m_maxVertices, NiPoint3(0.0f, 0.0f, 0.0f));
    std::fill(uvs, uvs + m_maxVertices, NiPoint2(0.0f, 0.0f));
    std::fill(indices, indices + 3 * m_maxTriangles, static_cast<unsigned short>(0));
    NiTriShapeDynamicData* data =
        new NiTriShapeDynamicData(static_cast<unsigned short>(m_maxVertices), positions, nullptr, nullptr, uvs, 1, 0,
                                  static_cast<unsigned short>(m_maxTriangles), indices, 0, 0);
    m_spShadowShape = new NiTriShape(data);
    m_spShadowShape->SetName("ShadowGeometry");
    ShadowAttachMeshProperties(m_spShadowShape);

    m_spShadowDefaultMaterial = NiSingleShaderMaterial::Create("ShadowDefault", true);
    m_spShadowShape->AddAndActivateMaterial(m_spShadowDefaultMaterial);
    m_spShadowShape->UpdateProperties();
}

ShadowGeometry::~ShadowGeometry() = default;

ShadowGeometry* ShadowGeometry::Create(int32_t textureSize, int32_t maxTriangles)
{
    auto shadow = std::make_unique<ShadowGeometry>(maxTriangles);
    const int32_t size = std::clamp(textureSize, 1, MAX_TEXTURE_SIZE);
    NiRenderer* renderer = NiRenderer::GetRenderer();
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = NiTexture::FormatPrefs::LAYOUT_COLOR_32;
    shadow->m_spTexture = renderer ? NiRenderedTexture::Create(static_cast<unsigned int>(size),
                                                               static_cast<unsigned int>(size), renderer, prefs)
                                   : nullptr;
    if (!shadow->m_spTexture)
        return nullptr;
    shadow->m_spRenderTargetGroup = NiRenderTargetGroup::Create(shadow->m_spTexture->GetBuffer(), renderer, true);

    NiTexturingProperty* texturing = new NiTexturingProperty;
    texturing->SetBaseMap(new NiTexturingProperty::Map(shadow->m_spTexture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                       NiTexturingProperty::FILTER_BILERP));
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    shadow->m_spShadowShape->AttachProperty(texturing);
    shadow->m_spShadowShape->UpdateProperties();

    if (shadow->m_spRenderTargetGroup && renderer->BeginOffScreenFrame())
    {
        if (renderer->BeginUsingRenderTargetGroup(shadow->m_spRenderTargetGroup, SHADOW_CLEAR_ALL))
            renderer->EndUsingRenderTargetGroup();
        renderer->EndOffScreenFrame();
    }
    // A two-texel border keeps the clear colour (no shadow) around the caster's square.
    const float border = 2.0f / static_cast<float>(size);
    shadow->m_spCamera->SetViewport(NiRect<float>(border, 1.0f - border, 1.0f - border, border));
    return shadow.release();
}

void ShadowGeometry::SetCaster(NiAVObject* root)
{
    m_spCaster = root;
    m_rigidCasters.clear();
    m_skinnedCasters.clear();
    m_savedShaderDecls.clear();
    CollectCasters(root);
}

void ShadowGeometry::CollectCasters(NiAVObject* object)
{
    if (!object)
        return;
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, object))
    {
        NiMaterial* material = nullptr;
        if (geometry->GetSkinInstance())
        {
            m_skinnedCasters.emplace_back(geometry);
            m_savedShaderDecls.emplace_back(geometry->GetShaderDecl());
            material = m_spShadowSkinnedMaterial;
        }
        else
        {
            m_rigidCasters.emplace_back(geometry);
            material = m_spShadowMaterial;
        }
        geometry->AddMaterial(material);
        geometry->SetShaderDeclaration(nullptr);
        return;
    }
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node || node->GetExtraData(NiFixedString("bDrawShadow")))
        return;
    for (unsigned int i = 0; i < node->GetArrayCount(); i++)
        CollectCasters(node->GetAt(i));
}

void ShadowGeometry::UpdateFromGameCamera(const NiPoint3& position, uint32_t& frame, bool throttled)
{
    constexpr float kShownDistance = 600.0f;
    constexpr float kThrottleStep = 60.0f;
    CGameCamera* camera = CGameApp::Get() ? CGameApp::Get()->GetCamera() : nullptr;
    NiCamera* cameraNode = camera ? camera->GetNiCamera() : nullptr;
    if (!cameraNode)
        return;
    const float d = (cameraNode->GetWorldTranslate() - position).Length();
    const bool shown = d <= kShownDistance;
    if (!throttled)
    {
        Update(0.0f, camera, shown, true);
        return;
    }
    // Clamped before the conversion: a camera far away (or at no finite place) draws rarely.
    const uint32_t every = static_cast<uint32_t>(std::min(d / kThrottleStep, 1e6f)) + 2;
    if (++frame % every == 0)
    {
        Update(0.0f, camera, shown, true);
        frame = 0;
    }
}

void ShadowGeometry::Update(float time, CCamera*, bool enabled, bool render)
{
    NiGeometryData* data = m_spShadowShape->GetModelData();
    if (!enabled)
    {
        static_cast<NiTriShapeDynamicData*>(data)->SetActiveTriangleCount(0);
        data->SetActiveVertexCount(0);
        return;
    }
    if (!m_spCaster)
        return;
    PlaceCamera(time);
    if (render)
        RenderCasters();
    BuildReceivers();
}

void ShadowGeometry::PlaceCamera(float time)
{
    const NiBound& bound = m_spCaster->GetWorldBound();
    const float r = bound.GetRadius();
    const NiPoint3 c = bound.GetCenter();
    m_spCamera->SetTranslate(c - m_lightDirection * (m_cameraDistance - r));
    const float distance = (c - m_spCamera->GetWorldTranslate()).Length();
    const float k = distance > 0.0f ? r / distance : 0.0f;
    NiFrustum frustum = m_spCamera->GetViewFrustum();
    frustum.m_fLeft = -k;
    frustum.m_fRight = k;
    frustum.m_fTop = k;
    frustum.m_fBottom = -k;
    m_spCamera->SetViewFrustum(frustum);
    m_uvScale = r > 0.0f ? 0.5f / r : 0.0f;
    m_spCamera->Update(time);
    m_casterCenter = c;
}

void ShadowGeometry::RenderCasters()
{
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer || !m_spRenderTargetGroup)
        return;
    renderer->SetBackgroundColor(NiColor(1.0f, 1.0f, 1.0f));
    if (!renderer->BeginUsingRenderTargetGroup(m_spRenderTargetGroup, SHADOW_CLEAR_ALL))
        return;
    renderer->SetCameraData(m_spCamera);

    std::vector<NiMaterial*> remembered;
    renderer->BeginBatch(m_spCasterPropertyState, nullptr);
    for (NiGeometry* caster : m_rigidCasters)
    {
        if (caster->GetAppCulled())
            continue;
        remembered.push_back(ShadowActiveMaterial(caster));
        caster->AddAndActivateMaterial(m_spShadowMaterial);
        ShadowBatchRender(renderer, caster);
    }
    renderer->EndBatch();
    size_t next = 0;
    for (NiGeometry* caster : m_rigidCasters)
        if (!caster->GetAppCulled())
            caster->AddAndActivateMaterial(remembered[next++]);

    remembered.clear();
    renderer->BeginBatch(m_spCasterPropertyState, nullptr);
    for (size_t i = 0; i < m_skinnedCasters.size(); i++)
    {
        NiGeometry* caster = m_skinnedCasters[i];
        if (caster->GetAppCulled())
            continue;
        remembered.push_back(ShadowActiveMaterial(caster));
        caster->AddAndActivateMaterial(m_spShadowSkinnedMaterial);
        caster->SetShaderDeclaration(m_savedShaderDecls[i]);
        ShadowBatchRender(renderer, caster);
    }
    renderer->EndBatch();
    next = 0;
    for (NiGeometry* caster : m_skinnedCasters)
    {
        if (caster->GetAppCulled())
            continue;
        caster->AddAndActivateMaterial(remembered[next++]);
        if (NiShader* shader = caster->GetShaderFromActiveMaterial())
            caster->SetShaderDeclaration(shader->GetShaderDecl());
    }
    renderer->EndUsingRenderTargetGroup();
}

void ShadowGeometry::BuildReceivers()
{
    auto* data = static_cast<NiTriShapeDynamicData*>(m_spShadowShape->GetModelData());
    data->SetActiveTriangleCount(0);
    data->SetActiveVertexCount(0);
    if (m_spTerrainReceiver)
        AddReceiver(m_spTerrainReceiver, true);
    if (m_spModelReceiver)
        AddReceiver(m_spModelReceiver, false);
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::TEXTURE_MASK);
    data->SetBound(m_spCaster->GetWorldBound());
    m_spShadowShape->Update(0.0f, true);
}

void ShadowGeometry::AddReceiver(NiNode* node, bool filtered)
{
    m_visible.RemoveAll();
    m_cullingProcess.Process(m_spCamera, node, &m_visible);
    for (unsigned int i = 0; i < m_visible.GetCount(); i++)
        if (NiTriShape* shape = NiDynamicCast(NiTriShape, &m_visible.GetAt(i)))
            AddReceiverShape(shape, filtered);
}

void ShadowGeometry::AddReceiverShape(NiTriShape* shape, bool filtered)
{
    auto* data = NiDynamicCast(NiTriShapeData, shape->GetModelData());
    if (!data || !data->GetVertices() || !data->GetTriList())
        return;
    const NiPoint3* vertices = data->GetVertices();
    const unsigned short* triangles = data->GetTriList();
    const unsigned int vertexCount = data->GetVertexCount();
    const unsigned int triangleCount =
        std::min<unsigned int>(data->GetActiveTriangleCount(), data->GetTriListLength() / 3);
    for (unsigned int t = 0; t < triangleCount; t++)
    {
        const unsigned short i0 = triangles[3 * t];
        const unsigned short i1 = triangles[3 * t + 1];
        const unsigned short i2 = triangles[3 * t + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        if (filtered)
            AddTerrainTriangle(vertices[i0], vertices[i1], vertices[i2]);
        else
            AddTriangle(vertices[i0], vertices[i1], vertices[i2], false);
    }
}

void ShadowGeometry::AddTerrainTriangle(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c)
{
    for (unsigned int p : {NiCullingProcess::LEFT_PLANE, NiCullingProcess::RIGHT_PLANE, NiCullingProcess::TOP_PLANE,
                           NiCullingProcess::BOTTOM_PLANE})
    {
        const NiPlane& plane = m_cullingProcess.GetPlane(p);
        if (plane.Distance(a) < 0.0f && plane.Distance(b) < 0.0f && plane.Distance(c) < 0.0f)
            return;
    }
    NiPoint3 normal = (b - a).Cross(c - b);
    if (normal.Unitize() <= 0.0f)
        normal = NiPoint3(0.0f, 0.0f, 0.0f);
    const float constant = normal.Dot(a);
    if (m_spCamera->GetWorldDirection().Dot(normal) > 0.0f)
        return;
    if (normal.Dot(m_spCamera->GetWorldTranslate()) - constant < 0.0f)
        return;
    AddTriangle(a, b, c, true);
}

float ShadowGeometry::TextureWidth() const
{
    return m_spTexture ? static_cast<float>(m_spTexture->GetWidth()) : 1.0f;
}

void ShadowGeometry::AddTriangle(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c, bool terrain)
{
    auto* data = static_cast<NiTriShapeDynamicData*>(m_spShadowShape->GetModelData());
    const int32_t n = data->GetActiveVertexCount();
    const int32_t t = data->GetActiveTriangleCount();
    if (n + 3 > m_maxVertices || t + 1 > m_maxTriangles)
        return;
    const NiMatrix3& rotation = m_spCamera->GetWorldRotate();
    const NiPoint3 right = rotation.GetCol(2);
    const NiPoint3 up = rotation.GetCol(1);
    const float halfTexel = 0.5f / TextureWidth();
    NiPoint3* positions = data->GetVertices();
    NiPoint2* uvs = data->GetTextures();
    const NiPoint3 corners[3] = {a, b, c};
    for (int i = 0; i < 3; i++)
    {
        const NiPoint3 d = corners[i] - m_casterCenter;
        const float u = right.Dot(d) * m_uvScale;
        const float v = -up.Dot(d) * m_uvScale;
        uvs[n + i] = terrain ? NiPoint2(u + m_textureOffset + halfTexel, v + m_textureOffset - halfTexel)
                             : NiPoint2(u + 0.5f, v + 0.5f);
        positions[n + i] = corners[i] + NiPoint3(0.0f, 0.0f, RECEIVER_LIFT);
    }
    unsigned short* indices = data->GetTriList();
    for (int i = 0; i < 3; i++)
        indices[3 * t + i] = static_cast<unsigned short>(n + i);
    data->SetActiveVertexCount(static_cast<unsigned short>(n + 3));
    data->SetActiveTriangleCount(static_cast<unsigned short>(t + 1));
}
