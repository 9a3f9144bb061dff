/*
 * Adds two cone angles in degrees and an exponent to the point light. Each angle has a cached
 * cosine, so a change must go through the setters, which update both and move the revision.
 */
#pragma once

#include "engine/main/NiPointLight.h"

#include <cmath>

NiSmartPointer(NiSpotLight);

// A point light limited to a cone around its world direction.
class NiSpotLight : public NiPointLight
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiSpotLight);

public:
    NiSpotLight();
    ~NiSpotLight() override;

    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }
    float GetSpotAngle() const { return m_fOuterSpotAngle; }
    void SetSpotAngle(float f)
    {
        m_fOuterSpotAngle = f;
        m_fOuterSpotAngleCos = std::cos(f * 3.1415927f / 180.0f);
        IncRevisionID();
    }
    float GetInnerSpotAngle() const { return m_fInnerSpotAngle; }
    void SetInnerSpotAngle(float f)
    {
        m_fInnerSpotAngle = f;
        m_fInnerSpotAngleCos = std::cos(f * 3.1415927f / 180.0f);
        IncRevisionID();
    }
    float GetSpotExponent() const { return m_fSpotExponent; }
    void SetSpotExponent(float f)
    {
        m_fSpotExponent = f;
        IncRevisionID();
    }
    float GetSpotAngleCos() const { return m_fOuterSpotAngleCos; }
    float GetInnerSpotAngleCos() const { return m_fInnerSpotAngleCos; }
    void UpdateWorldData() override;

protected:
    // The first column of the world rotation, refreshed by UpdateWorldData; between a rotation and
    // that call it holds the old direction.
    NiPoint3 m_kWorldDir;
    float m_fOuterSpotAngle;
    float m_fInnerSpotAngle;
    float m_fSpotExponent;
    // Must match the angle of the same name: 0 degrees gives 1, 90 degrees about 0.
    float m_fOuterSpotAngleCos;
    float m_fInnerSpotAngleCos;
};
