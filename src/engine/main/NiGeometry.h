#pragma once

#include "engine/main/NiAVObject.h"
#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiPropertyState.h"

NiSmartPointer(NiGeometry);

// Base of drawable leaves: found visible, it adds itself to the culling
// process's visible array.
class NiGeometry : public NiAVObject
{
    NiDeclareRTTI;

public:
    NiGeometry();
    ~NiGeometry() override;

    void OnVisible(NiCullingProcess& kCuller) override;

    // The properties and effects that reach this geometry, kept by the
    // update passes.
    void UpdatePropertiesDownward(NiPropertyState* pkParentState) override;
    void UpdateEffectsDownward(NiDynamicEffectState* pkParentState) override;
    NiPropertyState* GetPropertyState() const { return m_spPropertyState; }
    void SetPropertyState(NiPropertyState* pkState) { m_spPropertyState = pkState; }
    NiDynamicEffectState* GetEffectState() const { return m_spEffectState; }
    void SetEffectState(NiDynamicEffectState* pkState) { m_spEffectState = pkState; }

protected:
    NiPropertyStatePtr m_spPropertyState;
    NiDynamicEffectStatePtr m_spEffectState;
};
