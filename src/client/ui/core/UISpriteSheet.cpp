/*
 * Shows one frame at a time of a texture cut into a grid, by moving the texture coordinates of a
 * quad. SetTexture loads the image and works out the grid, SetGeometry attaches the resulting
 * properties to the quad and shows frame 0, and SetFrame then switches frames. SetTexture has to
 * come before SetGeometry, which attaches only the properties that exist at that moment.
 */
#include "client/ui/core/UISpriteSheet.h"

#include "client/util/DataPath.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiTexture.h"

#include <string>

bool UISpriteSheet::SetTexture(const char* fileName, int32_t frameWidth, int32_t frameHeight)
{
    // Dropped first, so a failed load does not leave the previous texture in use.
    m_spTexturing = nullptr;
    std::string path;
    CDataPath::GetUIPath(fileName ? fileName : "", path);
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty(path.c_str());
    NiTexture* texture = texturing->GetBaseTexture();
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return false;
    m_textureWidth = static_cast<int32_t>(texture->GetWidth());
    m_textureHeight = static_cast<int32_t>(texture->GetHeight());
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    m_spTexturing = texturing;
    m_spAlpha = new NiAlphaProperty;
    m_spAlpha->SetAlphaBlending(true);
    m_spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    m_spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    // Frames of no size or of a negative one cut nothing: every frame maps to (0, 0).
    m_columns = frameWidth > 0 ? m_textureWidth / frameWidth : 0;
    m_rows = frameHeight > 0 ? m_textureHeight / frameHeight : 0;
    // Size of a frame as a share of the texture: 64 of 256 pixels is 0.25. The texture sizes were
    // checked above, so neither division is by zero.
    m_uStep = static_cast<float>(frameWidth) / static_cast<float>(m_textureWidth);
    m_vStep = static_cast<float>(frameHeight) / static_cast<float>(m_textureHeight);
    return true;
}

void UISpriteSheet::SetGeometry(NiScreenElements* quad)
{
    if (!quad)
        return;
    m_spQuad = quad;
    // Clears what the quad carried before, so a second call does not pile up properties.
    m_spQuad->DetachAllProperties();
    if (m_spTexturing)
        m_spQuad->AttachProperty(m_spTexturing);
    if (m_spAlpha)
        m_spQuad->AttachProperty(m_spAlpha);
    SetFrame(0);
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f, true);
}

// Frames count from left to right, then down. With 4 columns and steps of 0.25, frame 6 is column
// 2 of row 1, which gives (0.5, 0.25).
NiPoint2 UISpriteSheet::GetFrameUV(int32_t index) const
{
    if (m_textureWidth == 0 || m_textureHeight == 0 || m_frameWidth == 0 || m_frameHeight == 0 || m_columns < 1 ||
        index < 0)
        return NiPoint2(0.0f, 0.0f);
    return NiPoint2(static_cast<float>(index % m_columns) * m_uStep, static_cast<float>(index / m_columns) * m_vStep);
}

void UISpriteSheet::SetFrame(int32_t index)
{
    if (!m_spQuad)
        return;
    const NiPoint2 uv = GetFrameUV(index);
    m_corners[0] = uv;
    m_corners[1] = NiPoint2(uv.x + m_uStep, uv.y);
    m_corners[2] = NiPoint2(uv.x + m_uStep, uv.y + m_vStep);
    m_corners[3] = NiPoint2(uv.x, uv.y + m_vStep);
    NiScreenElementsData* data = m_spQuad->GetScreenElementsData();
    const NiScreenElementsData::Polygon* polygon = data ? data->GetPolygon(0) : nullptr;
    // Four corners need four vertices; with fewer, m_corners is still updated but the quad keeps
    // its coordinates.
    if (!polygon || polygon->m_usNumVertices < 4)
        return;
    // m_corners runs top left, top right, bottom right, bottom left, while the vertices go the
    // other way round, so corners 1 and 3 change places.
    data->SetTextureCoord(0, 0, 0, m_corners[0]);
    data->SetTextureCoord(0, 1, 0, m_corners[3]);
    data->SetTextureCoord(0, 2, 0, m_corners[2]);
    data->SetTextureCoord(0, 3, 0, m_corners[1]);
}
