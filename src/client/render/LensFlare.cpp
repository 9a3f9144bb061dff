// Lens flare: the seven sprites, their placement along the sun line and their drawing.
#include "client/render/LensFlare.h"

#include "client/render/DX9Renderer.h"
#include "client/util/Assert.h"
#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/terrain/SunManager.h"
#include "client/world/CollisionManager.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"

#include <cmath>
#include <string>

// Each row gives t, scale, colour and texture. The texture number indexes the property array in
// Create, so it must stay below TEXTURE_COUNT. Rows are also drawn in this order.
const SLensFlareInfo CLensFlare::ms_flareInfo[FLARE_COUNT] = {
    {1.0f, 1.5f, NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 0},    {0.5f, 0.5f, NiColorA(1.0f, 0.0f, 0.0f, 1.0f), 1},
    {0.33f, 0.25f, NiColorA(1.0f, 0.0f, 1.0f, 1.0f), 2},  {0.0f, 1.0f, NiColorA(0.0f, 1.0f, 0.0f, 1.0f), 1},
    {-0.175f, 0.5f, NiColorA(0.0f, 0.0f, 1.0f, 1.0f), 2}, {-0.25f, 0.25f, NiColorA(1.0f, 0.0f, 0.0f, 1.0f), 1},
    {-0.5f, 0.25f, NiColorA(0.0f, 0.0f, 1.0f, 1.0f), 2},
};

namespace
{
// Where a flare waits before its first update: off screen.
const NiPoint3 kLensFlareParked(100.5f, 100.5f, 0.3f);
constexpr float kLensFlareDepth = 0.3f;
constexpr float kLensFlareHalfSize = 0.1f;

NiTexturingProperty* LensFlareTexturing(int index)
{
    auto* texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    const std::string name = "Flare" + std::to_string(index) + ".dds";
    // Without a texture palette the property is still returned, only with no base texture.
    if (CTexturePalette::Exists())
        texturing->SetBaseTexture(CTexturePalette::Get()->FindOrLoadTexture(name.c_str()));
    return texturing;
}

NiScreenElements* LensFlareSprite(const SLensFlareInfo& info, float aspect)
{
    auto* data = new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    auto* flare = new NiScreenElements(data);
    const int polygon = data->Insert(4);
    if (polygon >= 0)
    {
        // The rectangle is centred on the origin, so the translation set later places the sprite's
        // middle. Screen units are normalised on both axes, hence the division: at an aspect of
        // 1.6 the half width is 0.0625 against a half height of 0.1, which looks square on screen.
        data->SetRectangle(polygon, -kLensFlareHalfSize / aspect, -kLensFlareHalfSize,
                           2.0f * kLensFlareHalfSize / aspect, 2.0f * kLensFlareHalfSize);
        data->SetTextures(polygon, 0, 0.0f, 0.0f, 1.0f, 1.0f);
        data->SetColors(polygon, info.color);
    }
    data->SetConsistency(NiGeometryData::MUTABLE);
    data->UpdateBound();
    flare->SetScale(std::fabs(info.scale));
    flare->SetAppCulled(false);
    flare->SetTranslate(kLensFlareParked);
    return flare;
}
} // namespace

void CLensFlare::Create(NiCamera* camera)
{
    KASSERT(camera);
    auto* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    // Source and destination both count in full, so the sprites add light to the picture, a black
    // texel changes nothing and the order among the sprites does not matter.
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ONE);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    NiAlphaPropertyPtr spAlpha = alpha;
    auto* vertexColor = new NiVertexColorProperty;
    vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    vertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    NiVertexColorPropertyPtr spVertexColor = vertexColor;
    // One material serves all seven sprites, so Update sets the brightness once for all of them.
    m_spMaterial = new NiMaterialProperty;
    m_visibility = 0.0f;

    // The sprites share three texturing properties by number: the first uses 0, the others
    // alternate between 1 and 2. The smart pointers hold the properties until the sprites have
    // taken their own references.
    NiTexturingPropertyPtr textures[TEXTURE_COUNT];
    for (int i = 0; i < TEXTURE_COUNT; ++i)
        textures[i] = LensFlareTexturing(i);

    float aspect = 1.0f;
    if (camera)
    {
        const NiFrustum& frustum = camera->GetViewFrustum();
        const float height = frustum.m_fTop - frustum.m_fBottom;
        // A frustum from -0.8 to 0.8 across and -0.5 to 0.5 up gives 1.6. A height of zero gives
        // 0, which the test below rejects, leaving the aspect at 1.
        const float ratio = height != 0.0f ? (frustum.m_fRight - frustum.m_fLeft) / height : 0.0f;
        // A degenerate frustum keeps the sprites square in normalised units.
        if (std::isfinite(ratio) && ratio > 0.0f)
            aspect = ratio;
    }
    for (int i = 0; i < FLARE_COUNT; ++i)
    {
        const SLensFlareInfo& info = ms_flareInfo[i];
        NiScreenElements* flare = LensFlareSprite(info, aspect);
        m_spFlares[i] = flare;
        flare->AttachProperty(textures[info.texture]);
        flare->AttachProperty(spAlpha);
        flare->AttachProperty(spVertexColor);
        flare->AttachProperty(m_spMaterial);
        // The sprites are given no parent node here, so each has its property state and transform
        // brought up to date directly.
        flare->UpdateProperties();
        flare->Update(0.0f);
    }
}

void CLensFlare::Update(NiCamera* camera, const NiAVObject* sunVisible, CCollisionRayTester* tester,
                        const CSunManager* sun)
{
    // Without a sun manager nothing changes, and the flares stay where the last update put them.
    if (!sun)
        return;
    UpdateWithSunVector(camera, sunVisible, tester, sun->GetSunDirection());
}

void CLensFlare::UpdateWithSunVector(NiCamera* camera, const NiAVObject* sunVisible, CCollisionRayTester* tester,
                                     const NiPoint3& sunVector)
{
    // The permission is taken and cleared before any return, so it covers this one call even when
    // the call does nothing else.
    const bool keep = m_bKeepRays;
    m_bKeepRays = false;
    // Leaving here keeps the flares and the visibility as they were; only the stored rays are
    // given up.
    if (!sunVisible || !camera || !m_spMaterial)
    {
        m_lastRays.valid = false;
        return;
    }
    const NiPoint3 position = camera->GetWorldLocation();
    float sx = 0.0f;
    float sy = 0.0f;
    float visibility = 0.0f;
    // Visibility stays 0 when the sun does not project onto the port or there is no tester. The
    // screen position is used only further down, where a visibility above 0 proves that the
    // projection succeeded.
    if (camera->ProjectToPort(position + sunVector, sx, sy, 0.00001f) && tester)
    {
        NiPoint3 ray = camera->GetWorldDirection() + sunVector;
        ray.Unitize();
        const NiPoint3 up = camera->GetWorldUpVector() * RAY_OFFSET;
        const NiPoint3 right = camera->GetWorldRightVector() * RAY_OFFSET;
        const SRays& last = m_lastRays;
        // The comparison is exact on purpose of reuse: the slightest camera or sun movement, or
        // another tester, casts the rays again.
        if (keep && last.valid && last.tester == tester && last.position == position && last.ray == ray &&
            last.up == up && last.right == right)
        {
            visibility = last.visibility;
        }
        else
        {
            for (int i = 0; i < 5; ++i)
            {
                NiPoint3 origin = position;
                // Ray 0 starts at the camera and the other four at the corners of a small square
                // around it: 1 is up and left, 2 down and right, 3 up and right, 4 down and left.
                if (i > 0)
                    origin += ((i & 1) ? up : -up) + ((i & 2) ? right : -right);
                float distance = 0.0f;
                // Each ray that meets nothing adds 0.2, so three free rays of five give 0.6 and a
                // partly covered sun dims in steps.
                if (!tester->RayTest(origin, ray, distance, true))
                    visibility += RAY_VISIBILITY;
            }
            m_lastRays = {position, ray, up, right, tester, visibility, true};
        }
    }
    else
    {
        m_lastRays.valid = false; // only the rays of the update just before can be taken again
    }
    m_visibility = visibility;
    // Only the sprites are hidden; the material keeps its last emittance, so GetIntensity still
    // gives the value from when the flares were last shown.
    if (visibility <= 0.0f)
    {
        for (const NiScreenElementsPtr& flare : m_spFlares)
            if (flare)
                flare->SetAppCulled(true);
        return;
    }
    const float a = sx - 0.5f;
    const float b = sy - 0.5f;
    // The falloff is 1 at the screen centre and 0 in a corner, where a and b are both 0.5 in size.
    // With the sun at (0.75, 0.5) it is 1 - 2 * 0.0625 = 0.875, and a visibility of 0.6 gives
    // 0.525.
    float intensity = visibility * (1.0f - 2.0f * (a * a + b * b));
    // Written as a negated test so that a NaN also ends up as 0.
    if (!(intensity > 0.0f))
        intensity = 0.0f;
    m_spMaterial->SetEmittance(NiColor(intensity, intensity, intensity));
    for (int i = 0; i < FLARE_COUNT; ++i)
    {
        NiScreenElements* flare = m_spFlares[i];
        if (!flare)
            continue;
        const float t = ms_flareInfo[i].t;
        // The sign of b is turned because the port's y runs opposite to the sprites' y. For a sun
        // at (0.75, 0.75) the sprite with t = 1 lands at (0.75, 0.25) and the one with t = -0.5 at
        // (0.375, 0.625), across the centre.
        flare->SetTranslate(a * t + 0.5f, -b * t + 0.5f, kLensFlareDepth);
        flare->SetAppCulled(false);
        flare->Update(0.0f);
    }
}

void CLensFlare::Draw(CRenderer* renderer)
{
    if (renderer && renderer->GetEngineRenderer())
        Draw(renderer->GetEngineRenderer());
}

void CLensFlare::Draw(NiRenderer* renderer)
{
    if (!renderer)
        return;
    // Sprite positions are in screen space, so this camera must be set before they are drawn. It
    // is not put back here, so a later draw in the scene needs its own camera data set again.
    renderer->SetScreenSpaceCameraData();
    for (const NiScreenElementsPtr& flare : m_spFlares)
        if (flare && !flare->GetAppCulled())
            flare->RenderImmediate(renderer);
}

NiScreenElements* CLensFlare::GetFlare(int index) const
{
    // Gives null for an index out of range and also before Create has filled the array.
    return index >= 0 && index < FLARE_COUNT ? static_cast<NiScreenElements*>(m_spFlares[index]) : nullptr;
}

float CLensFlare::GetIntensity() const
{
    // Update writes the same value to all three channels, so red stands for the whole.
    return m_spMaterial ? m_spMaterial->GetEmittance().r : 0.0f;
}
