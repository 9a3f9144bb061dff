#pragma once

#include "engine/main/NiBackToFrontAccumulator.h"

NiSmartPointer(NiAlphaAccumulator);

// The standard sorter for translucent geometry: what does not blend, what
// asks not to be sorted and what lies below a sort-adjust node that turns
// sorting off is drawn at once; blended geometry is kept and drawn back to
// front when the accumulation finishes.
class NiAlphaAccumulator : public NiBackToFrontAccumulator
{
    NiDeclareRTTI;

public:
    NiAlphaAccumulator();
    ~NiAlphaAccumulator() override;

    static NiObject* CreateObject();
    NiObject* CreateClone(NiCloningProcess& kCloning) override;

    void RegisterObjectArray(NiVisibleArray& kArray) override;
    void Sort() override;

    bool GetObserveNoSortHint() const { return m_bObserveNoSortHint; }
    void SetObserveNoSortHint(bool bObserve) { m_bObserveNoSortHint = bObserve; }
    bool GetSortByClosestPoint() const { return m_bSortByClosestPoint; }
    void SetSortByClosestPoint(bool bClosest) { m_bSortByClosestPoint = bClosest; }

protected:
    bool m_bObserveNoSortHint;
    bool m_bSortByClosestPoint;
};
