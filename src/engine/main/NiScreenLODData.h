/*
 * Holds a model-space sphere, its world-space counterpart and an owned array of size thresholds,
 * from which a child index of an LOD node is chosen.
 */
#pragma once

#include "engine/main/NiBound.h"
#include "engine/main/NiLODData.h"

NiSmartPointer(NiScreenLODData);

// Level of detail by projected size: level i is shown while the bound's
// size on screen is at least proportion i.
class NiScreenLODData : public NiLODData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiScreenLODData);

public:
    NiScreenLODData();
    ~NiScreenLODData() override;

    int SelectChild(const NiCamera* pkCamera, NiLODNode* pkNode) override;
    void UpdateWorldLocation(NiLODNode* pkNode) override;
    NiLODData* CopyData() override;
    int LevelToIndex(int iLevel) const override;

    unsigned int GetNumProportions() const { return m_uiNumProportions; }
    void SetNumProportions(unsigned int uiNumProportions);
    // Reading past the end gives 0, and SetProportion ignores such an index, so the count has to
    // be set before the values.
    float GetProportion(unsigned int uiIndex) const;
    void SetProportion(unsigned int uiIndex, float fProportion);
    const NiBound& GetBound() const { return m_kBound; }
    void SetBound(const NiBound& kBound) { m_kBound = kBound; }
    const NiBound& GetWorldBound() const { return m_kWorldBound; }

protected:
    // A zero radius means unknown: the next UpdateWorldLocation computes it from the children.
    NiBound m_kBound;
    NiBound m_kWorldBound;
    unsigned int m_uiNumProportions;
    // Null while the count is zero; freed by the destructor.
    float* m_pfProportions;
};
