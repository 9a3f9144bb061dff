#pragma once

#include "engine/main/NiNode.h"

NiSmartPointer(NiSortAdjustNode);

// A group node that can turn depth sorting of translucent geometry off for
// its subtree: geometry culled below it is flagged, and the alpha sorter
// draws flagged geometry at once.
class NiSortAdjustNode : public NiNode
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareClone(NiSortAdjustNode);

public:
    enum SortingMode
    {
        SORTING_INHERIT = 0,
        SORTING_OFF = 1,
        SORTING_MAX = 2
    };
    enum
    {
        // Object flag of geometry that is drawn unsorted.
        SORTING_OFF_MASK = 0x0040
    };

    NiSortAdjustNode();
    ~NiSortAdjustNode() override;

    void OnVisible(NiCullingProcess& kCuller) override;

    SortingMode GetSortingMode() const { return static_cast<SortingMode>(m_eSortingMode); }
    void SetSortingMode(SortingMode eMode) { m_eSortingMode = eMode; }

protected:
    int32_t m_eSortingMode;
};
