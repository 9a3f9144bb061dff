#pragma once
// The world's collision queries. Until the terrain and the collision geometry are loaded the
// ground is flat at the default height; a test or tool may script the ground instead.
#include <functional>

class CCollisionManager
{
public:
    // Ground height under (x, y) for a body at height z that may step up by the tolerance.
    typedef std::function<float(float x, float y, float z, float tolerance)> GroundFunction;

    float GetGroundHeight(float x, float y, float z, float tolerance) const;
    float GetTerrainHeight(float x, float y) const;

    void SetDefaultHeight(float height) { m_defaultHeight = height; }
    float GetDefaultHeight() const { return m_defaultHeight; }
    // An empty function restores the flat ground.
    void SetGroundFunction(GroundFunction ground) { m_ground = std::move(ground); }

private:
    float m_defaultHeight = 0.0f;
    GroundFunction m_ground;
};
