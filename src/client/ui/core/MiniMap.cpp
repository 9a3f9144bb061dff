/*
 * Keeps the quads still and rewrites their texture coordinates, both to slide the map under the
 * player and to turn the arrow. MiniMap::Create selects a picture, builds a unit circle and places
 * the quad; Update then selects again, reattaches the picture when block or area changed, and lays
 * the circle around the player's texel. The picture name and the offsets describe one block, so
 * SelectPicture sets them together. After Release the missing quad makes Update and SetRotation
 * return early.
 */
#include "client/ui/core/MiniMap.h"

#include "client/game/GameInfo.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiRenderTargetGroup.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiTexturingProperty.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMiniMapPi = 3.1415927f;
// The picture: one block of 5120 world units as 1024 texels, with 128 texels of border.
constexpr float kMiniMapTexels = 1280.0f;
// The border lies on both sides (128 + 1024 + 128 = 1280). At MAX_RADIUS the circle reaches 0.1 x
// 1280 = 128 texels, so a player on the block's edge still sees only picture.
constexpr float kMiniMapBorder = 128.0f;
// 1024 texels over 5120 units; the offsets from SelectPicture must use the same scale.
constexpr float kMiniMapTexelsPerUnit = 0.2f;

// The mini-map shows only a seamless world the game world reports as initialised.
CSeamlessWorld3X3Division* MiniMapWorld()
{
    if (!CGameWorld::Exists() || !CGameWorld::Get()->IsSeamlessWorldInitialized())
        return nullptr;
    return CGameWorld::Get()->GetSeamlessWorld();
}

NiTexturingProperty* MiniMapTexturing(const std::string& path)
{
    auto* texturing = new NiTexturingProperty(path.c_str());
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    // Coordinates can leave 0..1, for example at the corners of a turned arrow; clamping repeats
    // the edge texel there instead of wrapping to the opposite side.
    texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    return texturing;
}

// The vertices of polygon 0 that a quad holds, at most `wanted`.
int MiniMapVertexCount(NiScreenElementsData* data, int wanted)
{
    const NiScreenElementsData::Polygon* polygon = data ? data->GetPolygon(0) : nullptr;
    return polygon ? std::min<int>(polygon->m_usNumVertices, wanted) : 0;
}
} // namespace

void MiniMap::Create(NiScreenElements* quad)
{
    // Set even when no world or quad follows; Update therefore tests the quad as well as this
    // flag.
    m_bEnabled = true;
    CSeamlessWorld3X3Division* world = MiniMapWorld();
    if (!world)
        return;
    // The result does not matter here: the picture is attached below from the stored name, which
    // survives a Release when the block is unchanged.
    SelectPicture(false);
    m_spQuad = quad;
    if (!m_spQuad)
        return;
    m_spQuad->DetachAllProperties();
    m_circle.resize(CIRCLE_VERTICES);
    for (int32_t i = 0; i < CIRCLE_VERTICES; ++i)
    {
        // The minus sign makes vertices run from the right over the top, as v grows downward: i =
        // 10 gives 90 degrees and the point (0, -1).
        const float a = 2.0f * kMiniMapPi * static_cast<float>(i) / static_cast<float>(CIRCLE_VERTICES);
        m_circle[size_t(i)] = NiPoint2(std::cos(a), -std::sin(a));
    }
    AttachPicture();
    float W = 1024.0f;
    float H = 768.0f;
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (NiRenderTargetGroup* target = renderer ? renderer->GetDefaultRenderTargetGroup() : nullptr)
    {
        if (target->GetWidth(0) > 0 && target->GetHeight(0) > 0)
        {
            W = static_cast<float>(target->GetWidth(0));
            H = static_cast<float>(target->GetHeight(0));
        }
    }
    // A box 148 pixels wide, 13 pixels from the right and 22 below the top of the screen.
    m_spQuad->SetTranslate(1.0f - (148.0f / W) / 2.0f - 13.0f / W, (148.0f / H) / 2.0f + 22.0f / H, 0.3f);
    // Half the box width, 74 of 148 pixels, as a fraction of the screen width.
    m_spQuad->SetScale(74.0f / W);
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f, true);
}

void MiniMap::AttachPicture()
{
    if (m_pictureName.empty())
        return;
    std::string path;
    CDataPath::GetDataPath(m_pictureName.c_str(), path);
    m_spQuad->AttachProperty(MiniMapTexturing(path));
}

bool MiniMap::SelectPicture(bool force)
{
    CSeamlessWorld3X3Division* world = MiniMapWorld();
    // A seamless world whose area is not loaded yet has no blocks to show.
    if (!world || !world->IsBlockAreaLoaded())
        return false;
    const int32_t block = world->GetCurrentMapBlockIndex();
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const int32_t area = info ? info->GetCurrentMapInfo()->areaIndex : -1;
    // An unchanged block and area keep the loaded picture, so the per-update cost is only the
    // texture coordinates.
    if (!force && block == m_mapBlock && area == m_mapArea)
        return false;
    m_mapBlock = block;
    m_mapArea = area;
    m_pictureName = info ? info->GetMinimapImageName(area, block) : "";
    const NiPoint3 centre = world->GetSectionMapCenter(block);
    // Chosen so that the block's centre falls on texel 512. With a block size of 5120 and centre.x
    // = 7680 the offset is 512 - 1536 = -1024, and a player at x = 7680 gets 1536 - 1024 = 512.
    // The y term has the opposite sign because world y runs against v.
    m_offsetX = 512.0f - 1024.0f * centre.x / CSeamlessWorld3X3Division::BLOCK_SIZE;
    m_offsetY = 512.0f + 1024.0f * centre.y / CSeamlessWorld3X3Division::BLOCK_SIZE;
    return true;
}

void MiniMap::SetMapImage(const char* name, float offsetX, float offsetY)
{
    m_pictureName = name ? name : "";
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    if (!m_spQuad)
        return;
    // The old texture must go first; with an empty name nothing is attached and the quad stays
    // without a picture.
    m_spQuad->DetachAllProperties();
    AttachPicture();
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f, true);
}

void MiniMap::Update(bool force)
{
    if (!m_bEnabled || !m_spQuad || !MiniMapWorld())
        return;
    const NiPoint3* player = CGameWorld::Get()->GetPlayerPosition();
    const float x = player ? player->x : 0.0f;
    const float y = player ? player->y : 0.0f;
    // SelectPicture runs first, so the name and offsets passed on are the new ones. The name is
    // passed as a copy because SetMapImage assigns to m_pictureName from that pointer.
    if (SelectPicture(force) || force)
        SetMapImage(std::string(m_pictureName).c_str(), m_offsetX, m_offsetY);
    // Texel to texture coordinate: a player at the block's centre gives (512 + 128) / 1280 = 0.5.
    const float u = (kMiniMapTexelsPerUnit * x + m_offsetX + kMiniMapBorder) / kMiniMapTexels;
    const float v = (kMiniMapTexelsPerUnit * -y + m_offsetY + kMiniMapBorder) / kMiniMapTexels;
    NiScreenElementsData* data = m_spQuad->GetScreenElementsData();
    const int count = MiniMapVertexCount(data, static_cast<int>(m_circle.size()));
    // The radius is a share of the whole picture: the initial 0.08 covers 102.4 texels, or 512
    // world units, in each direction.
    for (int i = 0; i < count; ++i)
        data->SetTextureCoord(0, i, 0,
                              NiPoint2(u + m_circle[size_t(i)].x * m_radius, v + m_circle[size_t(i)].y * m_radius));
}

void MiniMap::ZoomIn()
{
    if (!m_bEnabled || m_radius - ZOOM_STEP < 0.0f)
        return;
    // A smaller radius shows less of the world in the same circle. The immediate Update puts it
    // into the texture coordinates.
    m_radius = std::max(m_radius - ZOOM_STEP, MIN_RADIUS);
    Update(false);
}

void MiniMap::ZoomOut()
{
    if (!m_bEnabled)
        return;
    m_radius = std::min(m_radius + ZOOM_STEP, MAX_RADIUS);
    Update(false);
}

void MiniMap::Release()
{
    m_spQuad = nullptr;
    m_circle.clear();
}

void MiniMapArrowImage::Create(NiScreenElements* quad, const char* arrowName, float heading)
{
    m_bEnabled = true;
    m_spQuad = quad;
    if (!m_spQuad)
        return;
    m_spQuad->DetachAllProperties();
    // Must be filled before SetRotation below, which turns as many vertices as there are corners.
    m_corners = {NiPoint2(-0.5f, -0.5f), NiPoint2(-0.5f, 0.5f), NiPoint2(0.5f, 0.5f), NiPoint2(0.5f, -0.5f)};
    KASSERT(arrowName);
    const std::string name = arrowName && *arrowName ? arrowName : DEFAULT_PICTURE;
    std::string path;
    CDataPath::GetDataPath(name.c_str(), path);
    m_spQuad->AttachProperty(MiniMapTexturing(path));
    auto* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    m_spQuad->AttachProperty(alpha);
    m_spQuad->SetScale(0.015f);
    SetRotation(heading);
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f, true);
}

void MiniMapArrowImage::SetRotation(float heading)
{
    // With turning off, the quad keeps the texture coordinates it already has.
    if (!m_bEnabled || !m_bTurning || !m_spQuad)
        return;
    const float s = std::sin(heading);
    const float c = std::cos(heading);
    NiScreenElementsData* data = m_spQuad->GetScreenElementsData();
    const int count = MiniMapVertexCount(data, static_cast<int>(m_corners.size()));
    for (int i = 0; i < count; ++i)
    {
        const NiPoint2& p = m_corners[size_t(i)];
        const float rx = c * p.x + s * p.y;
        const float ry = -s * p.x + c * p.y;
        // The turned corner is subtracted from the picture's centre. Heading 0 gives the first
        // vertex (1, 1); a quarter turn gives it (1, 0), which the second vertex had at heading 0.
        data->SetTextureCoord(0, i, 0, NiPoint2(0.5f - rx, 0.5f - ry));
    }
}

void MiniMapArrowImage::Release()
{
    m_spQuad = nullptr;
    m_corners.clear();
}
