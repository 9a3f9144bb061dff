#pragma once

#include "engine/main/NiLODData.h"
#include "engine/main/NiSwitchNode.h"

NiSmartPointer(NiLODNode);

// A switch node whose active child is chosen at every culling pass by its
// LOD data; child 0 is the most detailed level.
class NiLODNode : public NiSwitchNode
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiLODNode);

public:
    NiLODNode();
    ~NiLODNode() override;

    NiLODData* GetLODData() const { return m_spLODData; }
    void SetLODData(NiLODData* pkData) { m_spLODData = pkData; }
    bool GetLODActive() const { return m_bLODActive; }
    void SetLODActive(bool bActive) { m_bLODActive = bActive; }

    void UpdateWorldData() override;
    void OnVisible(NiCullingProcess& kCuller) override;

protected:
    NiLODDataPtr m_spLODData;
    bool m_bLODActive;
};
