/*
 * Draws a circular gauge as one textured polygon whose vertices are moved to the centre where the
 * gauge is empty. Create builds the rim, the quad and its picture, then applies the stored count
 * through SetPercent; Move and SetImage later change only placement or picture. Values set before
 * Create are kept and take effect there, except the rectangle, which Create takes anew. Positions
 * are pixels, turned into fractions of the render target's size.
 */
#include "client/ui/core/ScreenGageCircle.h"

#include "client/util/DataPath.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiRenderTargetGroup.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiTexturingProperty.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kScreenGagePi = 3.1415927f;
}

float ScreenGageCircle::AspectScale(float& targetWidth, float& targetHeight)
{
    targetWidth = 1024.0f;
    targetHeight = 768.0f;
    NiRenderer* renderer = NiRenderer::GetRenderer();
    NiRenderTargetGroup* target = renderer ? renderer->GetDefaultRenderTargetGroup() : nullptr;
    // Both sizes must be positive, or the 1024 x 768 fallback stays; callers divide by them.
    if (target && target->GetWidth(0) > 0 && target->GetHeight(0) > 0)
    {
        targetWidth = static_cast<float>(target->GetWidth(0));
        targetHeight = static_cast<float>(target->GetHeight(0));
    }
    return targetWidth / targetHeight;
}

void ScreenGageCircle::Create(float x, float y, float width, float height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    auto* data = new NiScreenElementsData(false, false, 1);
    const int polygon = data->Insert(VERTEX_COUNT);
    m_rim.resize(VERTEX_COUNT);
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    const float aspect = AspectScale(targetWidth, targetHeight);
    for (int32_t j = 0; j < VERTEX_COUNT; ++j)
    {
        // The rim starts 25 places back, so vertex 25 is the left point (-0.5, 0) and vertices 0
        // to 24 take the last 25 angles.
        const int32_t i = j < 25 ? j - 25 + VERTEX_COUNT : j - 25;
        const float a = 2.0f * kScreenGagePi * static_cast<float>(i) / static_cast<float>(VERTEX_COUNT);
        m_rim[size_t(j)] = NiPoint2(-0.5f * std::cos(a), 0.5f * std::sin(a));
        // The quad is scaled by width alone, so y is stretched by the aspect. A width of 100 on
        // 1024 x 768 gives a vertical radius of 0.5 x 1.333 x 100 / 1024 = 0.0651, which is 50
        // pixels of 768.
        data->SetVertex(polygon, j, NiPoint2(m_rim[size_t(j)].x, m_rim[size_t(j)].y * aspect));
        // Taken from the unstretched rim, so the circle maps onto the picture's full 0..1 range.
        data->SetTextureCoord(polygon, j, 0, NiPoint2(m_rim[size_t(j)].x + 0.5f, m_rim[size_t(j)].y + 0.5f));
    }
    data->UpdateBound();
    m_spQuad = new NiScreenElements(data);
    AttachPicture();
    Place();
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f, true);
    SetPercent(m_shownCount);
}

void ScreenGageCircle::AttachPicture()
{
    auto* texturing = new NiTexturingProperty(m_picturePath.c_str());
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseClampMode(static_cast<NiTexturingProperty::ClampMode>(0));
    m_spQuad->AttachProperty(texturing);
    auto* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(static_cast<NiAlphaProperty::AlphaFunction>(6));
    alpha->SetDestBlendMode(static_cast<NiAlphaProperty::AlphaFunction>(7));
    m_spQuad->AttachProperty(alpha);
}

void ScreenGageCircle::Place()
{
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    AspectScale(targetWidth, targetHeight);
    // The translation is the rectangle's centre: x = 100 and width = 64 on 1024 give 0.1289, or
    // pixel 132. The height affects only this centre, not the circle's size.
    m_spQuad->SetTranslate((m_width / targetWidth) / 2.0f + m_x / targetWidth,
                           (m_height / targetHeight) / 2.0f + m_y / targetHeight, 0.3f);
    m_spQuad->SetScale(std::fabs(m_width / targetWidth));
}

void ScreenGageCircle::SetPercent(int32_t count)
{
    // The argument is a number of rim vertices, not a percentage. It is stored before the quad is
    // tested, so a count given early is shown by Create.
    m_shownCount = std::clamp(count, 0, VERTEX_COUNT);
    NiScreenElementsData* data = m_spQuad ? m_spQuad->GetScreenElementsData() : nullptr;
    if (!data || m_rim.size() != size_t(VERTEX_COUNT))
        return;
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    const float aspect = AspectScale(targetWidth, targetHeight);
    const int32_t last = std::min(m_shownCount, VERTEX_COUNT - 1);
    // Vertices collapsed by an earlier, lower count have to return to the rim first.
    for (int32_t j = 0; j <= last; ++j)
        data->SetVertex(0, j, NiPoint2(m_rim[size_t(j)].x, m_rim[size_t(j)].y * aspect));
    if (m_shownCount < VERTEX_COUNT)
    {
        // A count of 30 leaves vertices 1 to 30 on the rim and puts the rest, and vertex 0, at the
        // centre: a wedge. At 0 all vertices meet there and nothing shows.
        for (int32_t j = m_shownCount + 1; j < VERTEX_COUNT; ++j)
            data->SetVertex(0, j, NiPoint2(0.0f, 0.0f));
        // Has to follow the loop above, which put vertex 0 on the rim; its texture coordinate
        // moves to the picture's centre with it.
        data->SetVertex(0, 0, NiPoint2(0.0f, 0.0f));
        data->SetTextureCoord(0, 0, 0, NiPoint2(0.5f, 0.5f));
    }
    else
        data->SetTextureCoord(0, 0, 0, NiPoint2(m_rim[0].x + 0.5f, m_rim[0].y + 0.5f));
}

void ScreenGageCircle::SetImage(const char* name)
{
    CDataPath::GetDataPath(name ? name : "", m_picturePath);
    if (!m_spQuad)
        return;
    // Removes the blending along with the texture; AttachPicture puts both back.
    m_spQuad->DetachAllProperties();
    AttachPicture();
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f, true);
}

void ScreenGageCircle::Move(float x, float y, float width, float height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (!m_spQuad)
        return;
    Place();
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f, true);
}

void ScreenGageCircle::Release()
{
    // The count and picture path remain, so another Create shows the same state.
    m_spQuad = nullptr;
    m_rim.clear();
}
