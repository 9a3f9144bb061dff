#pragma once

#include "engine/main/NiObject.h"

class NiCamera;
class NiLODNode;

NiSmartPointer(NiLODData);

// Chooses the level of detail of a LOD node for a camera.
class NiLODData : public NiObject
{
    NiDeclareRTTI;

public:
    NiLODData();
    ~NiLODData() override;

    // Child index for this camera; may be past the last child, or -1.
    virtual int SelectChild(const NiCamera* pkCamera, NiLODNode* pkNode) = 0;
    // Refreshes the world-space values from the node's world transform.
    virtual void UpdateWorldLocation(NiLODNode* pkNode) = 0;
    // A new object with the same settings.
    virtual NiLODData* CopyData() = 0;
    // Child index for a level number.
    virtual int LevelToIndex(int iLevel) const = 0;

    void LinkObject(NiStream& kStream) override;
    void SaveBinary(NiStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
};
