#pragma once

#include "engine/main/NiProperty.h"

NiSmartPointer(NiPropertyState);

// The effective property of each kind at one place in the scene graph.
class NiPropertyState : public NiRefObject
{
public:
    NiPropertyState();
    NiPropertyState(const NiPropertyState& kState);
    ~NiPropertyState() override;

    NiPropertyState& operator=(const NiPropertyState& kState);

    void SetProperty(NiProperty* pkProperty);
    NiProperty* GetProperty(int iType) const;
    void Reset();

protected:
    NiPropertyPtr m_aspProps[NiProperty::MAX_TYPES];
};
