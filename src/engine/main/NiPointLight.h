/*
 * Declares a point light whose three attenuation factors are changed through setters that also
 * advance the light's revision.
 */
#pragma once

#include "engine/main/NiLight.h"

#include <cmath>

NiSmartPointer(NiPointLight);

// Light from a point, attenuated with distance.
class NiPointLight : public NiLight
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPointLight);

public:
    NiPointLight();
    ~NiPointLight() override;

    float GetConstantAttenuation() const { return m_fAtten0; }
    // Like the other two setters, it advances the revision even when the value is unchanged. Code
    // that writes the field directly must call IncRevisionID itself where the change has to be
    // noticed.
    void SetConstantAttenuation(float f)
    {
        m_fAtten0 = f;
        IncRevisionID();
    }
    float GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(float f)
    {
        m_fAtten1 = f;
        IncRevisionID();
    }
    float GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(float f)
    {
        m_fAtten2 = f;
        IncRevisionID();
    }
    void UpdateWorldData() override;

protected:
    float m_fAtten0;
    float m_fAtten1;
    float m_fAtten2;
};
