#pragma once
// What the lens-flare tests share: a camera at the origin looking down +x (up +y, right +z)
// with a square frustum, sun vectors that land on a chosen viewport point, and a ray tester
// that blocks the rays it is told to by their order.
#include "client/world/CollisionManager.h"
#include "engine/main/NiCamera.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

class LensFlareRays : public CCollisionRayTester
{
public:
    explicit LensFlareRays(std::set<int> blocked = {}) : m_blocked(std::move(blocked)) {}
    bool RayTest(const NiPoint3& origin, const NiPoint3& direction, float& distance, bool terrain) override
    {
        origins.push_back(origin);
        directions.push_back(direction);
        terrainFlags.push_back(terrain);
        distance = 1.0f;
        return m_blocked.count(static_cast<int>(origins.size()) - 1) != 0;
    }
    bool RayTestTerrain(const NiPoint3&, const NiPoint3&, float&) override { return false; }

    std::vector<NiPoint3> origins;
    std::vector<NiPoint3> directions;
    std::vector<bool> terrainFlags;

private:
    std::set<int> m_blocked;
};

inline NiCameraPtr LensFlareCamera()
{
    NiCameraPtr camera = new NiCamera;
    camera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
    camera->SetViewport(NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    camera->Update(0.0f);
    return camera;
}

// The unit vector from the camera that projects to viewport point (sx, sy), y growing upwards.
inline NiPoint3 LensFlareSunAt(float sx, float sy)
{
    NiPoint3 sun(1.0f, sy - 0.5f, sx - 0.5f);
    sun.Unitize();
    return sun;
}
