#pragma once
// Lens flare: while the sun is on screen and not hidden, seven screen-space sprites lie on the
// line from the sun's screen position through the screen centre, added to the picture and
// brighter the nearer the sun is to the centre. The sky owns one and rebuilds it at every map
// load.
#include "engine/main/NiColor.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiScreenElements.h"

class CCollisionRayTester;
class CRenderer;
class CSunManager;
class NiAVObject;
class NiCamera;
class NiRenderer;

// One sprite: its place t along the sun line (1 on the sun, 0 on the screen centre, negative
// beyond it), its scale, its colour and the flare texture ("Flare<i>.dds") it shows.
struct SLensFlareInfo
{
    float t;
    float scale;
    NiColorA color;
    int texture;
};

class CLensFlare
{
public:
    enum
    {
        FLARE_COUNT = 7,
        TEXTURE_COUNT = 3
    };
    static const SLensFlareInfo ms_flareInfo[FLARE_COUNT];
    // Each of the five free rays adds this much visibility.
    static constexpr float RAY_VISIBILITY = 0.2f;
    // The ray origins beside the camera, along its up and right vectors.
    static constexpr float RAY_OFFSET = 0.05f;

    // Builds the sprites and their properties for the camera's aspect (the previous ones go).
    void Create(NiCamera* camera);
    // Places the flares for the sun (nothing without the sun-visible object). The tester (may be
    // null: the flares stay hidden) answers whether a ray towards the sun hits anything.
    void Update(NiCamera* camera, const NiAVObject* sunVisible, CCollisionRayTester* tester, const CSunManager* sun);
    // The same with the sun vector given: a unit vector from the camera towards the sun.
    void UpdateWithSunVector(NiCamera* camera, const NiAVObject* sunVisible, CCollisionRayTester* tester,
                             const NiPoint3& sunVector);
    // Lets the next update take the visibility its rays gave at the last update when it would cast
    // the same five rays with the same tester: for a second update in the same step of a frame,
    // where nothing the rays meet can have moved. Any update ends the permission.
    void KeepRaysForNextUpdate() { m_bKeepRays = true; }
    // Every flare not hidden, in screen space over the whole target.
    void Draw(CRenderer* renderer);
    void Draw(NiRenderer* renderer);

    NiScreenElements* GetFlare(int index) const;
    float GetIntensity() const;
    // The visibility the rays gave at the last update (0 to 1).
    float GetVisibility() const { return m_visibility; }

private:
    NiScreenElementsPtr m_spFlares[FLARE_COUNT];
    NiMaterialPropertyPtr m_spMaterial;
    float m_visibility = 0.0f;
    // The last update's five rays (first origin, direction, offsets, tester) and their visibility.
    struct SRays
    {
        NiPoint3 position, ray, up, right;
        const CCollisionRayTester* tester = nullptr;
        float visibility = 0.0f;
        bool valid = false;
    } m_lastRays;
    bool m_bKeepRays = false;
};
