#include "client/scene/Decal.h"

#include "client/render/TexturePalette.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/render/DecalRenderServices.h"
#include "client/render/RenderServices.h"
#include "client/render/Renderer.h"
#include "client/tables/DecalInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/CollisionManager.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "framework/base/CriticalSectionProxy.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriBasedGeomData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <utility>

namespace
{
// A placement's cells must fit 32-bit cell numbers with room to spare.
constexpr float DECAL_MAX_COORDINATE = 1.0e8f;
// The shapes' limits as signed numbers, for the counts a placement computes.
constexpr int64_t DECAL_MAX_VERTICES = DECAL_SHAPE_MAX_VERTICES;
constexpr int64_t DECAL_MAX_TRIANGLES = DECAL_SHAPE_MAX_TRIANGLES;
// Triangles whose normal leans more than 80 degrees from straight up take no decal.
constexpr float DECAL_UPRIGHT_COSINE = 0.173648f;
// Static shapes that are no floor take part only up to this many triangles.
constexpr unsigned int DECAL_MAX_SHAPE_TRIANGLES = 1200;
const NiPoint3 DECAL_NO_POSITION(-999999.0f, -999999.0f, -999999.0f);

CCollisionManager* DecalCollisionManager()
{
    return CGameWorld::Exists() ? CGameWorld::Get()->GetCollisionManager() : nullptr;
}

NiCamera* DecalCamera()
{
    CGameApp* app = CGameApp::Get();
    CGameCamera* camera = app ? app->GetCamera() : nullptr;
    return camera ? camera->GetEngineCamera() : nullptr;
}

int32_t DecalDefaultVertexCount()
{
    return CGameInfo::Exists() ? CGameInfo::Get()->GetDefaultShadowVertexCount() : 0;
}

NiColorA DecalTableColor(int32_t index)
{
    const CDecalInfo::SColor& c = CDecalInfo::GetDecalColor(index);
    return NiColorA(c.r, c.g, c.b, c.a);
}

// Half a size from the caller, 0 for anything that is no finite positive number.
float DecalHalfSize(float size)
{
    return std::isfinite(size) && size > 0.0f ? size * 0.5f : 0.0f;
}

// One texture coordinate: the offset along the axis over the full size, centred; the centre
// for a decal of no size.
float DecalTexCoord(float offset, float halfSize)
{
    return halfSize > 0.0f ? offset / (2.0f * halfSize) + 0.5f : 0.5f;
}

// One clip step of the polygon against the plane (inside when normal . x + constant >= 0).
// Returns the new corner count; 0 when everything is outside or the result would not fit.
int32_t DecalClipPolygon(const NiPoint3& normal, float constant, const NiPoint3* inPos, const NiPoint3* inNormal,
                         int32_t count, NiPoint3* outPos, NiPoint3* outNormal)
{
    bool outside[CDecal::CLIP_POLYGON_SIZE];
    float distance[CDecal::CLIP_POLYGON_SIZE];
    int32_t outsideCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        distance[i] = normal.Dot(inPos[i]) + constant;
        outside[i] = distance[i] < 0.0f;
        outsideCount += outside[i] ? 1 : 0;
    }
    if (outsideCount == count)
        return 0;
    int32_t written = 0;
    auto emit = [&](const NiPoint3& position, const NiPoint3& n) {
        if (written < CDecal::CLIP_POLYGON_SIZE)
        {
            outPos[written] = position;
            outNormal[written] = n;
        }
        ++written;
    };
    for (int32_t cur = 0; cur < count; ++cur)
    {
        const int32_t prev = cur == 0 ? count - 1 : cur - 1;
        if (!outside[cur])
        {
            if (outside[prev])
            {
                const float t = distance[cur] / normal.Dot(inPos[cur] - inPos[prev]);
                emit(inPos[cur] * (1.0f - t) + inPos[prev] * t, inNormal[cur] * (1.0f - t) + inNormal[prev] * t);
            }
            emit(inPos[cur], inNormal[cur]);
        }
        else if (!outside[prev])
        {
            const float t = distance[prev] / normal.Dot(inPos[prev] - inPos[cur]);
            emit(inPos[prev] * (1.0f - t) + inPos[cur] * t, inNormal[prev] * (1.0f - t) + inNormal[cur] * t);
        }
    }
    // Only a polygon gone out of shape numerically can grow past the buffers: it is dropped.
    return written <= CDecal::CLIP_POLYGON_SIZE ? written : 0;
}
} // namespace

// ---- CDecal

CDecal::CDecal()
    : m_color(0.0f, 0.0f, 0.0f, 0.0f),
      m_normal(0.0f, 0.0f, 0.0f),
      m_uAxis(0.0f, 0.0f, 0.0f),
      m_vAxis(0.0f, 0.0f, 0.0f),
      m_lastTerrainPos(DECAL_NO_POSITION),
      m_lastModelPos(DECAL_NO_POSITION),
      m_modelClipPlanes{}
{}

CDecal::~CDecal()
{
    Release();
}

void CDecal::Init(float width, float length, int32_t maxModelVertexCount, float depth, const char* textureName,
                  const NiColorA& color)
{
    m_textureName = textureName ? textureName : "";
    m_spSharedProperties.reset();
    m_normal = NiPoint3(0.0f, 0.0f, 1.0f);
    m_uAxis = NiPoint3(-1.0f, 0.0f, 0.0f);
    m_vAxis = m_normal.Cross(m_uAxis);
    m_halfWidth = DecalHalfSize(width);
    m_halfLength = DecalHalfSize(length);
    m_halfDepth = std::isfinite(depth) ? depth : 0.0f;
    const float fullWidth = 2.0f * m_halfWidth;
    const float fullLength = 2.0f * m_halfLength;
    m_radius = std::sqrt(fullLength * fullLength + fullWidth * fullWidth);
    if (!(m_radius > 14.0f))
        m_radius = 14.0f;
    m_modelDecalVertexMaxCount = maxModelVertexCount;
    KASSERT(m_modelDecalVertexMaxCount);
    if (m_modelDecalVertexMaxCount < 0)
        m_modelDecalVertexMaxCount = 0;
    if (m_modelDecalVertexMaxCount > DECAL_MAX_VERTICES)
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "CDecal: model vertex capacity clamped to 65535");
        m_modelDecalVertexMaxCount = static_cast<int32_t>(DECAL_MAX_VERTICES);
    }
    m_color = color;
    // clang-format off
    KASSERT(0==m_spRootNode);
    // clang-format on
    m_spRootNode = new NiNode;
    m_spLight = new NiAmbientLight;
    m_spLight->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spLight->AttachAffectedNode(m_spRootNode);
}

void CDecal::Reinit(float width, float length, int32_t maxModelVertexCount, float depth, const char* textureName,
                    const NiColorA& color)
{
    Release();
    ForgetPlacement();
    Init(width, length, maxModelVertexCount, depth, textureName, color);
}

void CDecal::ForgetPlacement()
{
    m_lastTerrainPos = DECAL_NO_POSITION;
    m_lastModelPos = DECAL_NO_POSITION;
    startCellX = -1000;
    endCellX = 1000;
    startCellY = -1000;
    endCellY = 1000;
    m_bTerrainRevisionKept = false;
}

bool CDecal::Recycle(float width, float length, int32_t maxModelVertexCount, float depth, const char* textureName,
                     const NiColorA& color)
{
    const int32_t capacity = static_cast<int32_t>(std::clamp<int64_t>(maxModelVertexCount, 0, DECAL_MAX_VERTICES));
    if (!m_spRootNode || DecalHalfSize(width) != m_halfWidth || DecalHalfSize(length) != m_halfLength ||
        (std::isfinite(depth) ? depth : 0.0f) != m_halfDepth || capacity != m_modelDecalVertexMaxCount ||
        m_textureName != (textureName ? textureName : ""))
        return false;
    m_normal = NiPoint3(0.0f, 0.0f, 1.0f);
    m_uAxis = NiPoint3(-1.0f, 0.0f, 0.0f);
    m_vAxis = m_normal.Cross(m_uAxis);
    ForgetPlacement();
    SetColor(color);
    return true;
}

void CDecal::Release()
{
    // The shapes refer to the buffers: they go first.
    if (m_spLight && m_spRootNode)
        m_spLight->DetachAffectedNode(m_spRootNode);
    SetTerrainShape(nullptr);
    SetModelShape(nullptr);
    m_spSpareModelShape = nullptr;
    m_spRootNode = nullptr;
    m_spLight = nullptr;
    m_foundShapes.clear();
    m_terrainVertices.reset();
    m_terrainColors.reset();
    m_terrainUVs.reset();
    m_terrainIndices.reset();
    m_terrainHeightFromGround.reset();
    m_keptTerrainZ.reset();
    m_keptTerrainFromGround.reset();
    m_bTerrainRevisionKept = false;
    m_modelVertices.reset();
    m_modelNormals.reset();
    m_modelColors.reset();
    m_modelUVs.reset();
    m_modelIndices.reset();
    m_numTerrainVertex = 0;
    m_numTerrainTriangle = 0;
    m_numModelDecalVertex = 0;
    m_numModelDecalTriangle = 0;
    numModelDecalIndex = 0;
}

void CDecal::GetCellRange(int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) const
{
    x0 = startCellX;
    x1 = endCellX;
    y0 = startCellY;
    y1 = endCellY;
}

void CDecal::SetPosition(const NiPoint3& p)
{
    if (!m_spRootNode)
        return;
    if (!(std::fabs(p.x) <= DECAL_MAX_COORDINATE && std::fabs(p.y) <= DECAL_MAX_COORDINATE &&
          std::fabs(p.z) <= DECAL_MAX_COORDINATE))
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "CDecal: a position outside the world is ignored");
        return;
    }
    UpdateTerrainPart(p);
    UpdateModelPart(p);
}

void CDecal::SetTerrainShape(NiTriShape* shape)
{
    m_spTerrainShape = shape;
    m_pTerrainData = shape ? shape->GetModelData() : nullptr;
}

void CDecal::SetModelShape(NiTriShape* shape)
{
    m_spModelShape = shape;
    m_pModelData = shape ? shape->GetModelData() : nullptr;
}

void CDecal::MarkColorsChanged()
{
    if (m_pTerrainData)
        m_pTerrainData->MarkAsChanged(NiGeometryData::COLOR_MASK);
    if (m_pModelData)
        m_pModelData->MarkAsChanged(NiGeometryData::COLOR_MASK);
}

void CDecal::SetColor(const NiColorA& color)
{
    // Every vertex holds the decal's colour: the same colour again leaves the meshes as packed.
    if (color == m_color)
        return;
    m_color = color;
    if (m_terrainColors)
    {
        for (int32_t i = 0; i < m_maxTerrainVertex; ++i)
            m_terrainColors[i] = color;
    }
    if (m_modelColors)
    {
        for (int32_t i = 0; i < m_modelDecalVertexMaxCount; ++i)
            m_modelColors[i] = color;
    }
    MarkColorsChanged();
}

void CDecal::SetAlpha(float alpha)
{
    if (alpha == m_color.a)
        return;
    m_color.a = alpha;
    if (m_terrainColors)
    {
        for (int32_t i = 0; i < m_maxTerrainVertex; ++i)
            m_terrainColors[i].a = alpha;
    }
    if (m_modelColors)
    {
        for (int32_t i = 0; i < m_modelDecalVertexMaxCount; ++i)
            m_modelColors[i].a = alpha;
    }
    MarkColorsChanged();
}

void CDecal::SetDirection(const NiPoint3& dir)
{
    m_uAxis = NiPoint3(-dir.x, -dir.y, -dir.z);
    m_vAxis = m_normal.Cross(m_uAxis);
}

void CDecal::Render(CRenderer* renderer)
{
    // The decal's shapes go to the list as they are: the list's drawer leaves out one wholly out
    // of sight, which the culling of the root would have left out (or let through to be clipped).
    if (renderer && m_spRootNode)
        renderer->CollectDecalShapes(m_spRootNode, false, this);
}

void CDecal::ComputeUVs(const NiPoint3* vertices, NiPoint2* uvs, int32_t count, const NiPoint3& p) const
{
    for (int32_t i = 0; i < count; ++i)
    {
        const NiPoint3 d = vertices[i] - p;
        uvs[i].x = DecalTexCoord(m_uAxis.Dot(d), m_halfWidth);
        uvs[i].y = DecalTexCoord(m_vAxis.Dot(d), m_halfLength);
    }
}

std::shared_ptr<const CDecal::SProperties> CDecal::MakeProperties(const char* textureName)
{
    auto properties = std::make_shared<SProperties>();
    properties->texturing = new NiTexturingProperty;
    properties->texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    NiTexture* texture =
        CTexturePalette::Exists() && textureName ? CTexturePalette::Get()->FindOrLoadTexture(textureName) : nullptr;
    properties->texturing->SetBaseMap(new NiTexturingProperty::Map(texture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                                   NiTexturingProperty::FILTER_BILERP));

    properties->vertexColor = new NiVertexColorProperty;
    properties->vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    properties->vertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);

    properties->alpha = new NiAlphaProperty;
    properties->alpha->SetAlphaBlending(true);
    properties->alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    properties->alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);

    properties->depth = new NiZBufferProperty;
    properties->depth->SetZBufferTest(true);
    properties->depth->SetZBufferWrite(false);
    properties->depth->SetTestFunction(NiZBufferProperty::TEST_LESSEQUAL);
    return properties;
}

std::shared_ptr<const CDecal::SProperties> CDecal::SharedProperties(const std::string& textureName)
{
    static CRITICAL_SECTION s_lock;
    static std::vector<std::pair<std::string, std::weak_ptr<const SProperties>>> s_sets;
    CCriticalSectionProxy hold(&s_lock);
    for (auto& [name, set] : s_sets)
    {
        if (name != textureName)
            continue;
        std::shared_ptr<const SProperties> properties = set.lock();
        if (!properties)
        {
            properties = MakeProperties(textureName.c_str());
            set = properties;
        }
        return properties;
    }
    std::shared_ptr<const SProperties> properties = MakeProperties(textureName.c_str());
    s_sets.emplace_back(textureName, properties);
    return properties;
}

void CDecal::AttachDecalProperties(NiAVObject* shape) const
{
    std::shared_ptr<const SProperties> own;
    const SProperties* properties = m_spSharedProperties.get();
    if (!properties)
    {
        own = MakeProperties(m_textureName.c_str());
        properties = own.get();
    }
    shape->AttachProperty(properties->texturing);
    shape->AttachProperty(properties->vertexColor);
    shape->AttachProperty(properties->alpha);
    shape->AttachProperty(properties->depth);

    // The decal's properties and light are its own and never change in place; every rebuild or
    // re-texturing updates the root, which flags the shapes' materials. The shader chosen is
    // therefore kept between those updates instead of being checked again on every draw.
    shape->SetDefaultMaterialNeedsUpdateFlag(false);
}

namespace
{
bool DecalSameEffects(const NiDynamicEffectState::EffectList& a, const NiDynamicEffectState::EffectList& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (NiTListIterator i = a.GetHeadPos(), j = b.GetHeadPos(); i && j;)
        if (a.GetNext(i) != b.GetNext(j))
            return false;
    return true;
}

// Whether two effect states hold the same effects.
bool DecalSameEffectState(const NiDynamicEffectState* a, const NiDynamicEffectState* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->GetEnvironmentMap() == b->GetEnvironmentMap() && a->GetFogMap() == b->GetFogMap() &&
           DecalSameEffects(a->GetLightList(), b->GetLightList()) &&
           DecalSameEffects(a->GetProjLightList(), b->GetProjLightList()) &&
           DecalSameEffects(a->GetProjShadowList(), b->GetProjShadowList());
}
} // namespace

void CDecal::UpdateRoot(bool shapesChanged)
{
    m_spRootNode->Update(0.0f, false);
    // The properties and the light are the decal's own and never change in place: the passes
    // that hand them down are needed only for a shape made or refilled, not for new texture
    // coordinates (a pass makes new property states and flags every shape's material).
    if (!shapesChanged)
        return;
    // A refill keeps the tree, its property lists and its lights: the passes would hand every
    // shape what it holds, and are left out (the materials still flagged) until a shape is
    // attached or detached, a property or effect is attached or taken away.
    // A shape keeps the states it had when the passes give it equal ones: the shader chosen
    // for them stays the answer (the flagged material finds its key unmoved).
    NiTriShape* const shapes[2] = {m_spTerrainShape, m_spModelShape};
    NiDynamicEffectStatePtr effects[2];
    for (int i = 0; i < 2; ++i)
        effects[i] = shapes[i] ? shapes[i]->GetEffectState() : nullptr;
    m_spRootNode->UpdatePropertiesWhenChanged();
    if (!m_spRootNode->UpdateEffectsWhenChanged())
        return;
    for (int i = 0; i < 2; ++i)
        if (effects[i] && DecalSameEffectState(effects[i], shapes[i]->GetEffectState()))
            shapes[i]->SetEffectState(effects[i]);
}

namespace
{
// A shape made by this decal takes the new contents of its buffers (the same arrays, other counts)
// instead of being made again: the data's bound follows, and the renderer packs it all anew. Its
// triangle list is the whole index buffer (the triangles in use are the active ones), so that the
// renderer's index buffer, made to the list's length, holds the triangles of any later place.
void RefillDecalShape(NiTriShape* shape, int32_t vertices, NiPoint3* positions, NiColorA* colors, NiPoint2* uvs,
                      int32_t triangles, int32_t triangleRoom, unsigned short* indices)
{
    auto* data = static_cast<NiTriShapeData*>(shape->GetModelData());
    data->ReplaceData(static_cast<unsigned short>(vertices), positions, nullptr, colors, uvs, 1, 0);
    data->ReplaceTriList(static_cast<unsigned short>(std::max(triangles, triangleRoom)), indices);
    data->SetActiveTriangleCount(static_cast<unsigned short>(triangles));
    data->MarkAsChanged(NiGeometryData::DIRTY_MASK);
}

// The model part's index buffer holds two indices a vertex of its room.
int32_t DecalModelTriangleRoom(int32_t vertexRoom)
{
    return std::min<int32_t>(2 * vertexRoom / 3, DECAL_SHAPE_MAX_TRIANGLES);
}

NiTriShape* MakeDecalShape(int32_t vertices, NiPoint3* positions, NiColorA* colors, NiPoint2* uvs, int32_t triangles,
                           int32_t triangleRoom, unsigned short* indices)
{
    auto* data = new CTriShapeData(static_cast<unsigned short>(vertices), positions, nullptr, colors, uvs, 1, 0,
                                   static_cast<unsigned short>(std::max(triangles, triangleRoom)), indices);
    data->SetActiveTriangleCount(static_cast<unsigned short>(triangles));
    return new NiTriShape(data);
}

// A new shape's renderer data (declaration, buffers) is made now and its buffers filled at the
// next frame's start, whether or not the decal is in sight then: a decal laid out of sight and
// taken again later draws its first frame in sight from what it has.
void PrepareDecalShape(NiTriShape* shape)
{
    if (NiRenderer* renderer = NiRenderer::GetRenderer())
        renderer->PrecacheGeometry(shape, 0, 0);
}
} // namespace

// ---- terrain part

void CDecal::AllocTerrainBuffers()
{
    const int64_t w = static_cast<int64_t>(std::ceil(2.0 * m_halfWidth));
    const int64_t l = static_cast<int64_t>(std::ceil(2.0 * m_halfLength));
    const int64_t cx = (w + 19) / 20 + 1;
    const int64_t cy = (l + 19) / 20 + 1;
    int64_t vertices = (cx + 1) * (cy + 1);
    int64_t indices = cx * cy * 6;
    if (vertices > DECAL_MAX_VERTICES || indices > DECAL_MAX_TRIANGLES * 3)
    {
        OS_LOG_ONCE(OsLogLevel::Debug,
                    "CDecal: terrain buffers clamped to 16-bit indices; larger ranges are not drawn");
        vertices = std::min(vertices, DECAL_MAX_VERTICES);
        indices = std::min(indices, DECAL_MAX_TRIANGLES * 3);
    }
    m_maxTerrainVertex = static_cast<int32_t>(vertices);
    m_maxTerrainIndex = static_cast<int32_t>(indices);
    m_terrainVertices.reset(new NiPoint3[m_maxTerrainVertex]);
    m_terrainColors.reset(new NiColorA[m_maxTerrainVertex]);
    m_terrainUVs.reset(new NiPoint2[m_maxTerrainVertex]);
    m_terrainIndices.reset(new unsigned short[m_maxTerrainIndex]);
    m_terrainHeightFromGround.reset(new uint8_t[m_maxTerrainVertex]());
    m_keptTerrainZ.reset(new float[m_maxTerrainVertex]);
    m_keptTerrainFromGround.reset(new uint8_t[m_maxTerrainVertex]);
    for (int32_t i = 0; i < m_maxTerrainVertex; ++i)
        m_terrainColors[i] = m_color;
}

bool CDecal::BuildTerrainMesh(const NiPoint3& p, CCollisionManager* manager, const int32_t* keptRange)
{
    const int64_t columns = static_cast<int64_t>(endCellX) - startCellX;
    const int64_t rows = static_cast<int64_t>(endCellY) - startCellY;
    if ((columns + 1) * (rows + 1) > m_maxTerrainVertex || columns * rows * 6 > m_maxTerrainIndex)
    {
        // Only a clamped capacity is smaller than a range the sizes allow.
        OS_LOG_ONCE(OsLogLevel::Debug, "CDecal: a terrain range larger than the buffers is not drawn");
        return false;
    }
    // The last mesh's corners, read while the new ones are written over them.
    int32_t keptWidth = 0;
    if (keptRange)
    {
        keptWidth = keptRange[1] - keptRange[0] + 1;
        std::copy_n(m_terrainHeightFromGround.get(), m_numTerrainVertex, m_keptTerrainFromGround.get());
        for (int32_t k = 0; k < m_numTerrainVertex; ++k)
            m_keptTerrainZ[k] = m_terrainVertices[k].z;
    }
    m_numTerrainVertex = 0;
    for (int32_t j = startCellY; j <= endCellY; ++j)
    {
        const bool keptRow = keptRange && j >= keptRange[2] && j <= keptRange[3];
        for (int32_t i = startCellX; i <= endCellX; ++i)
        {
            KASSERT(m_numTerrainVertex < m_maxTerrainVertex);
            const float x = TERRAIN_CELL_SIZE * static_cast<float>(i);
            const float y = TERRAIN_CELL_SIZE * static_cast<float>(j);
            if (keptRow && i >= keptRange[0] && i <= keptRange[1])
            {
                const int32_t kept = (j - keptRange[2]) * keptWidth + (i - keptRange[0]);
                if (m_keptTerrainFromGround[kept])
                {
                    m_terrainHeightFromGround[m_numTerrainVertex] = 1;
                    m_terrainVertices[m_numTerrainVertex++] = NiPoint3(x, y, m_keptTerrainZ[kept]);
                    continue;
                }
            }
            float height = manager ? manager->GetTerrainGridHeight(x, y, p.z) : p.z;
            // The terrain's own height answers alike whatever the decal's; a fallback (off the
            // terrain, or the same value) does not, and is asked again next time.
            bool fromGround = manager && height != p.z;
            // A vertex beside a terrain hole has no height of its own: the decal's is taken.
            if (height == CCollisionManager::TERRAIN_HOLE_HEIGHT)
            {
                height = p.z;
                fromGround = false;
            }
            m_terrainHeightFromGround[m_numTerrainVertex] = fromGround ? 1 : 0;
            m_terrainVertices[m_numTerrainVertex++] = NiPoint3(x, y, height + 0.2f);
        }
    }
    m_numTerrainTriangle = 0;
    int32_t numIndex = 0;
    int32_t w = 0;
    const int32_t b = endCellX - startCellX + 1;
    auto addTriangle = [&](int32_t i0, int32_t i1, int32_t i2) {
        KASSERT(numIndex < m_maxTerrainIndex);
        m_terrainIndices[numIndex++] = static_cast<unsigned short>(i0);
        m_terrainIndices[numIndex++] = static_cast<unsigned short>(i1);
        m_terrainIndices[numIndex++] = static_cast<unsigned short>(i2);
        ++m_numTerrainTriangle;
    };
    for (int32_t k = startCellY; k < endCellY; ++k)
    {
        for (int32_t l = startCellX; l < endCellX; ++l)
        {
            if (((l + k) & 1) != 0)
            {
                addTriangle(w, w + 1, w + b);
                addTriangle(w + b, w + 1, w + b + 1);
            }
            else
            {
                addTriangle(w, w + 1, w + b + 1);
                addTriangle(w, w + b + 1, w + b);
            }
            ++w;
        }
        ++w;
    }
    KASSERT(m_numTerrainTriangle == (endCellX - startCellX) * (endCellY - startCellY) * 2);
    return true;
}

namespace
{
// The terrain cells a decal of those half sizes at p covers, by their corner indices.
void DecalTerrainRange(const NiPoint3& p, float halfWidth, float halfLength, int32_t& x0, int32_t& x1, int32_t& y0,
                       int32_t& y1)
{
    x0 = static_cast<int32_t>(std::floor((p.x - halfWidth) / CDecal::TERRAIN_CELL_SIZE));
    x1 = static_cast<int32_t>(std::ceil((p.x + halfWidth) / CDecal::TERRAIN_CELL_SIZE));
    y0 = static_cast<int32_t>(std::floor((p.y - halfLength) / CDecal::TERRAIN_CELL_SIZE));
    y1 = static_cast<int32_t>(std::ceil((p.y + halfLength) / CDecal::TERRAIN_CELL_SIZE));
}
} // namespace

int64_t CDecal::TerrainVertexCountAt(const NiPoint3& p, float width, float length)
{
    if (!(std::fabs(p.x) <= DECAL_MAX_COORDINATE && std::fabs(p.y) <= DECAL_MAX_COORDINATE))
        return 0;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    DecalTerrainRange(p, DecalHalfSize(width), DecalHalfSize(length), x0, x1, y0, y1);
    return (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(y1) - y0 + 1);
}

void CDecal::UpdateTerrainPart(const NiPoint3& p)
{
    if (p == m_lastTerrainPos)
        return;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    DecalTerrainRange(p, m_halfWidth, m_halfLength, x0, x1, y0, y1);

    CCollisionManager* manager = DecalCollisionManager();
    float h = manager ? manager->GetTerrainGridHeight(p.x, p.y, 0.0f) : 0.0f;
    if (h == CCollisionManager::TERRAIN_HOLE_HEIGHT)
        h = p.z;
    const float factor = (p.z - h) / 32.0f;
    m_heightFactor = factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);

    bool rebuilt = false;
    if (x0 != startCellX || x1 != endCellX || y0 != startCellY || y1 != endCellY)
    {
        if (!m_terrainVertices)
            AllocTerrainBuffers();
        const int32_t oldRange[4] = {startCellX, endCellX, startCellY, endCellY};
        // The last mesh's corners stand while the ground it was built from has not moved (read
        // before any corner is asked, so that a change meanwhile is seen next time).
        uint64_t revision = 0;
        const bool counted = manager && manager->GetTerrainRevision(revision);
        const bool keep = counted && m_bTerrainRevisionKept && m_pTerrainManager == manager &&
                          m_terrainRevision == revision && m_numTerrainVertex > 0;
        startCellX = x0;
        endCellX = x1;
        startCellY = y0;
        endCellY = y1;
        const bool built = BuildTerrainMesh(p, manager, keep ? oldRange : nullptr);
        m_bTerrainRevisionKept = built && counted;
        m_pTerrainManager = manager;
        m_terrainRevision = revision;
        rebuilt = built;
        if (built && m_spTerrainShape)
        {
            // The shape of the last range is refilled in place.
            RefillDecalShape(m_spTerrainShape, m_numTerrainVertex, m_terrainVertices.get(), m_terrainColors.get(),
                             m_terrainUVs.get(), m_numTerrainTriangle, m_maxTerrainIndex / 3, m_terrainIndices.get());
        }
        else if (built)
        {
            SetTerrainShape(MakeDecalShape(m_numTerrainVertex, m_terrainVertices.get(), m_terrainColors.get(),
                                           m_terrainUVs.get(), m_numTerrainTriangle, m_maxTerrainIndex / 3,
                                           m_terrainIndices.get()));
            AttachDecalProperties(m_spTerrainShape);
            m_spRootNode->AttachChild(m_spTerrainShape, true);
            UpdateRoot(true);
            PrepareDecalShape(m_spTerrainShape);
        }
        else
        {
            // Not built: the next placement tries again.
            if (m_spTerrainShape)
            {
                m_spRootNode->DetachChild(m_spTerrainShape);
                SetTerrainShape(nullptr);
                m_spRootNode->Update(0.0f, false);
            }
            startCellX = oldRange[0];
            endCellX = oldRange[1];
            startCellY = oldRange[2];
            endCellY = oldRange[3];
            m_numTerrainVertex = 0;
            m_numTerrainTriangle = 0;
        }
    }
    if (m_spTerrainShape)
    {
        if (p.x != m_lastTerrainPos.x || p.y != m_lastTerrainPos.y)
            ComputeUVs(m_terrainVertices.get(), m_terrainUVs.get(), m_numTerrainVertex, p);
        m_spTerrainShape->GetModelData()->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
        // New texture coordinates move no vertex: the root's transforms and bounds stay those of
        // its last update (every shape laid, refilled, attached or detached updates it).
        if (rebuilt)
            UpdateRoot(true);
    }
    m_lastTerrainPos = p;
}

// ---- model part

void CDecal::AllocModelBuffers()
{
    const int32_t capacity = m_modelDecalVertexMaxCount;
    m_modelVertices.reset(new NiPoint3[capacity]);
    m_modelNormals.reset(new NiPoint3[capacity]);
    m_modelColors.reset(new NiColorA[capacity]);
    m_modelUVs.reset(new NiPoint2[capacity]);
    m_modelIndices.reset(new unsigned short[2 * static_cast<size_t>(capacity)]);
    for (int32_t i = 0; i < capacity; ++i)
        m_modelColors[i] = m_color;
}

bool CDecal::AddModelPolygon(const NiPoint3* positions, const NiPoint3* normals, int32_t count)
{
    if (count < 3 || !m_modelVertices)
        return false;
    // Both buffers are checked: a fan of n corners needs 3 (n - 2) indices, more than two per
    // corner from seven corners on.
    if (m_numModelDecalVertex + count >= m_modelDecalVertexMaxCount ||
        numModelDecalIndex + 3 * (count - 2) > 2 * m_modelDecalVertexMaxCount)
        return false;
    const int32_t base = m_numModelDecalVertex;
    for (int32_t j = 2; j < count; ++j)
    {
        m_modelIndices[numModelDecalIndex++] = static_cast<unsigned short>(base);
        m_modelIndices[numModelDecalIndex++] = static_cast<unsigned short>(base + j - 1);
        m_modelIndices[numModelDecalIndex++] = static_cast<unsigned short>(base + j);
        ++m_numModelDecalTriangle;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        m_modelNormals[base + i] = normals[i];
        m_modelVertices[base + i] = positions[i] + normals[i] * 0.3f;
    }
    m_numModelDecalVertex += count;
    return true;
}

void CDecal::AddShapeTriangles(NiTriShape* shape)
{
    NiTriBasedGeomData* data = NiDynamicCast(NiTriBasedGeomData, shape->GetModelData());
    if (!data || !data->GetVertices())
        return;
    const NiPoint3* vertices = data->GetVertices();
    const NiPoint3* normals = data->GetNormals();
    const unsigned short vertexCount = data->GetVertexCount();
    const NiTransform& world = shape->GetWorldTransform();
    // Clip order: the u planes, the v planes, then the depth planes.
    static constexpr int32_t clipOrder[6] = {2, 3, 0, 1, 4, 5};
    const unsigned short triangles = data->GetActiveTriangleCount();
    for (unsigned short t = 0; t < triangles && m_numModelDecalVertex <= m_modelDecalVertexMaxCount - 3; ++t)
    {
        unsigned short i0 = 0;
        unsigned short i1 = 0;
        unsigned short i2 = 0;
        data->GetTriangleIndices(t, i0, i1, i2);
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        NiPoint3 posA[CLIP_POLYGON_SIZE];
        NiPoint3 normA[CLIP_POLYGON_SIZE];
        NiPoint3 posB[CLIP_POLYGON_SIZE];
        NiPoint3 normB[CLIP_POLYGON_SIZE];
        posA[0] = world * vertices[i0];
        posA[1] = world * vertices[i1];
        posA[2] = world * vertices[i2];
        const NiPoint3 f = (posA[1] - posA[0]).Cross(posA[2] - posA[0]);
        const float length = f.Length();
        if (!(m_normal.Dot(f) >= length * DECAL_UPRIGHT_COSINE) || !(length > 0.0f))
            continue;
        if (normals)
        {
            normA[0] = normals[i0];
            normA[1] = normals[i1];
            normA[2] = normals[i2];
        }
        else
        {
            normA[0] = normA[1] = normA[2] = f / length;
        }
        int32_t count = 3;
        NiPoint3* pos = posA;
        NiPoint3* norm = normA;
        NiPoint3* otherPos = posB;
        NiPoint3* otherNorm = normB;
        for (int32_t step = 0; step < 6 && count > 0; ++step)
        {
            const SPlane& plane = m_modelClipPlanes[clipOrder[step]];
            count = DecalClipPolygon(plane.normal, plane.constant, pos, norm, count, otherPos, otherNorm);
            std::swap(pos, otherPos);
            std::swap(norm, otherNorm);
        }
        if (count < 3)
            continue;
        if (!AddModelPolygon(pos, norm, count))
            return;
    }
}

void CDecal::BuildModelPart(const NiPoint3& p)
{
    const float a = m_vAxis.Dot(p);
    const float b = m_uAxis.Dot(p);
    const float c = m_normal.Dot(p);
    m_modelClipPlanes[0] = {m_vAxis, 2.0f * m_halfLength - a};
    m_modelClipPlanes[1] = {-m_vAxis, 2.0f * m_halfLength + a};
    m_modelClipPlanes[2] = {m_uAxis, 2.0f * m_halfWidth - b};
    m_modelClipPlanes[3] = {-m_uAxis, 2.0f * m_halfWidth + b};
    m_modelClipPlanes[4] = {m_normal, 2.0f * m_halfDepth - c};
    m_modelClipPlanes[5] = {-m_normal, 2.0f * m_halfDepth + c};
    m_numModelDecalVertex = 0;
    m_numModelDecalTriangle = 0;
    numModelDecalIndex = 0;

    CCollisionManager* manager = DecalCollisionManager();
    if (manager && m_modelDecalVertexMaxCount > 0 &&
        manager->CollectShapesInSphere(p, DecalCamera(), m_radius, m_foundShapes))
    {
        std::multimap<float, NiTriShape*> candidates;
        for (const NiTriShapePtr& spShape : m_foundShapes)
        {
            NiTriShape* pkTBG = spShape;
            KASSERT(pkTBG);
            if (!pkTBG || pkTBG->GetAppCulled())
                continue;
            const NiBound& bound = pkTBG->GetWorldBound();
            float key = (bound.GetCenter() - p).Length() - bound.GetRadius();
            if (!HasStringExtraDataTag(pkTBG, "fl"))
            {
                const NiTriBasedGeomData* data = NiDynamicCast(NiTriBasedGeomData, pkTBG->GetModelData());
                if (!data || data->GetActiveTriangleCount() > DECAL_MAX_SHAPE_TRIANGLES)
                    continue;
                NiPropertyState* pkState = pkTBG->GetPropertyState();
                KASSERT(pkState);
                if (!pkState)
                    continue;
                const NiAlphaProperty* pkAlpha =
                    static_cast<const NiAlphaProperty*>(pkState->GetProperty(NiProperty::ALPHA));
                KASSERT(pkAlpha);
                if (!pkAlpha || pkAlpha->GetAlphaBlending())
                    continue;
                key += 12000.0f;
            }
            candidates.emplace(key, pkTBG);
        }
        if (!candidates.empty() && !m_modelVertices)
            AllocModelBuffers();
        for (auto it = candidates.begin();
             it != candidates.end() && m_numModelDecalVertex <= m_modelDecalVertexMaxCount - 3; ++it)
            AddShapeTriangles(it->second);
    }
    // Scratch only: the shapes are not held beyond the build.
    m_foundShapes.clear();
    if (m_numModelDecalVertex == 0)
    {
        if (m_spModelShape)
        {
            m_spRootNode->DetachChild(m_spModelShape);
            m_spSpareModelShape = m_spModelShape;
            SetModelShape(nullptr);
            m_spRootNode->Update(0.0f, false);
        }
        return;
    }
    if (m_numModelDecalVertex > 200)
        PrintConsole("TriCnt : %d VertexCnt : %d maxVertex : %d numModelDecalIndex : %d", m_numModelDecalTriangle,
                     m_numModelDecalVertex, m_modelDecalVertexMaxCount, numModelDecalIndex);
    if (m_spModelShape)
    {
        // The shape of the last build takes the new triangles in place.
        RefillDecalShape(m_spModelShape, m_numModelDecalVertex, m_modelVertices.get(), m_modelColors.get(),
                         m_modelUVs.get(), m_numModelDecalTriangle, DecalModelTriangleRoom(m_modelDecalVertexMaxCount),
                         m_modelIndices.get());
        UpdateRoot(true);
        return;
    }
    if (m_spSpareModelShape)
    {
        SetModelShape(m_spSpareModelShape);
        m_spSpareModelShape = nullptr;
        RefillDecalShape(m_spModelShape, m_numModelDecalVertex, m_modelVertices.get(), m_modelColors.get(),
                         m_modelUVs.get(), m_numModelDecalTriangle, DecalModelTriangleRoom(m_modelDecalVertexMaxCount),
                         m_modelIndices.get());
        m_spRootNode->AttachChild(m_spModelShape, true);
        UpdateRoot(true);
        return;
    }
    SetModelShape(MakeDecalShape(m_numModelDecalVertex, m_modelVertices.get(), m_modelColors.get(), m_modelUVs.get(),
                                 m_numModelDecalTriangle, DecalModelTriangleRoom(m_modelDecalVertexMaxCount),
                                 m_modelIndices.get()));
    AttachDecalProperties(m_spModelShape);
    m_spRootNode->AttachChild(m_spModelShape, true);
    UpdateRoot(true);
    PrepareDecalShape(m_spModelShape);
}

void CDecal::UpdateModelPart(const NiPoint3& p)
{
    if (p == m_lastModelPos)
        return;
    const bool rebuild = (p - m_lastModelPos).SqrLength() > 35.0f;
    if (rebuild)
        BuildModelPart(p);
    if (m_spModelShape && (p.x != m_lastModelPos.x || p.y != m_lastModelPos.y))
    {
        ComputeUVs(m_modelVertices.get(), m_modelUVs.get(), m_numModelDecalVertex, p);
        m_spModelShape->GetModelData()->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    }
    if (rebuild)
        m_lastModelPos = p;
}

// ---- kinds

void CSelectionDecal::Init(int32_t colorIndex, float scale)
{
    const float size = scale * 14.0f;
    CDecal::Init(size, size, DecalDefaultVertexCount(), 7.0f, CDecalInfo::ms_selectionTextureName.c_str(),
                 DecalTableColor(colorIndex));
    m_colorIndex = colorIndex;
}

void CSelectionDecal::SetColorIndex(int32_t index)
{
    if (index == m_colorIndex)
        return;
    SetColor(DecalTableColor(index));
    m_colorIndex = index;
}

void CGroundSelectionDecal::Init(float radius, float scale)
{
    const float size = radius * 2.0f * scale;
    CDecal::Init(size, size, DecalDefaultVertexCount(), radius, CDecalInfo::ms_groundSelectionTextureName.c_str(),
                 DecalTableColor(3));
}

void CGroundSelectionDecal::Reinit(float radius, float scale)
{
    const float size = radius * 2.0f * scale;
    CDecal::Reinit(size, size, DecalDefaultVertexCount(), radius, CDecalInfo::ms_groundSelectionTextureName.c_str(),
                   DecalTableColor(3));
}

void CMouseClickMoveDestDecal::Init(float radius, float scale)
{
    const float size = radius * 2.0f * scale;
    CDecal::Init(size, size, DecalDefaultVertexCount(), radius, CDecalInfo::ms_mouseClickMoveDestTextureName.c_str(),
                 DecalTableColor(4));
}

void CMouseClickMoveDestDecal::Reinit(float radius, float scale)
{
    const float size = radius * 2.0f * scale;
    CDecal::Reinit(size, size, DecalDefaultVertexCount(), radius, CDecalInfo::ms_mouseClickMoveDestTextureName.c_str(),
                   DecalTableColor(4));
}

void CShadowDecal::Init(float baseSize, float depth, int32_t sizeFactor, int32_t modelVertexCapacity)
{
    const float size = static_cast<float>(sizeFactor) * baseSize;
    CDecal::Init(size, size, modelVertexCapacity, depth, CDecalInfo::ms_shadowTextureName.c_str(),
                 NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    // Every shadow shares the properties of its texture: a shadow moving across the terrain's
    // cells makes new shapes, not new properties.
    ShareProperties(SharedProperties(m_textureName));
}

void CShadowDecal::Render(CRenderer* renderer)
{
    if (renderer && m_spRootNode)
        renderer->CollectDecalShapes(m_spRootNode, true, this);
}
