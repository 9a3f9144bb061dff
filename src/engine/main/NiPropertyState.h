#pragma once

#include "engine/main/NiProperty.h"
#include "engine/main/NiShaderInputRevision.h"

NiSmartPointer(NiPropertyState);

// The effective property of each kind at one place in the scene graph.
class NiPropertyState : public NiRefObject
{
public:
    // Every slot holds the default property of its kind.
    NiPropertyState();
    NiPropertyState(const NiPropertyState& kState);
    ~NiPropertyState() override;

    NiPropertyState& operator=(const NiPropertyState& kState);

    void SetProperty(NiProperty* pkProperty);
    NiProperty* GetProperty(int iType) const
    {
        return (iType >= 0 && iType < NiProperty::MAX_TYPES) ? static_cast<NiProperty*>(m_aspProps[iType]) : nullptr;
    }
    void Reset();
    // Renewed whenever a slot is set (see NiShaderInputRevision).
    uint64_t GetStamp() const { return m_uiStamp; }
    // Whether every slot holds the same property object as the other state's.
    bool HoldsSamePropertiesAs(const NiPropertyState& kOther) const
    {
        for (int i = 0; i < NiProperty::MAX_TYPES; i++)
            if (m_aspProps[i] != kOther.m_aspProps[i])
                return false;
        return true;
    }

    // The default property of each kind, made at library start-up.
    static void _SDMInit();
    static void _SDMShutdown();
    static NiProperty* GetDefaultProperty(int iType);
    // For the kinds whose classes live in other libraries.
    static void SetDefaultProperty(NiProperty* pkProperty);

protected:
    NiPropertyPtr m_aspProps[NiProperty::MAX_TYPES];
    uint64_t m_uiStamp;

    static NiPropertyPtr ms_aspDefaultProps[NiProperty::MAX_TYPES];
};
