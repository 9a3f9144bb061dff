/*
 * Holds the ranges and centre in two forms: the values as set or loaded, and the world-space
 * values derived from them for the node's current transform.
 */
#pragma once

#include "engine/main/NiLODData.h"
#include "engine/main/NiPoint3.h"

NiSmartPointer(NiRangeLODData);

// Level of detail by depth along the camera's view axis: level i is shown
// while the centre's depth lies in [near i, far i).
class NiRangeLODData : public NiLODData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiRangeLODData);

public:
    struct Range
    {
        float m_fNear;
        float m_fFar;
        // Derived from the near and far above by UpdateWorldLocation; SetRange does not refresh
        // them.
        float m_fWorldNear;
        float m_fWorldFar;
    };

    NiRangeLODData();
    ~NiRangeLODData() override;

    int SelectChild(const NiCamera* pkCamera, NiLODNode* pkNode) override;
    void UpdateWorldLocation(NiLODNode* pkNode) override;
    NiLODData* CopyData() override;
    int LevelToIndex(int iLevel) const override;

    unsigned int GetNumRanges() const { return m_uiNumRanges; }
    void SetNumRanges(unsigned int uiNumRanges);
    void SetRange(unsigned int uiIndex, float fNear, float fFar);
    void GetRange(unsigned int uiIndex, float& fNear, float& fFar) const;
    const NiPoint3& GetCenter() const { return m_kCenter; }
    // Leaves m_kWorldCenter as it was until the next UpdateWorldLocation.
    void SetCenter(const NiPoint3& kCenter) { m_kCenter = kCenter; }
    const NiPoint3& GetWorldCenter() const { return m_kWorldCenter; }

protected:
    NiPoint3 m_kCenter;
    NiPoint3 m_kWorldCenter;
    unsigned int m_uiNumRanges;
    // Owned array of m_uiNumRanges entries, null when the count is 0.
    Range* m_pkRanges;
};
