#pragma once

#include "engine/main/NiObject.h"

class NiCamera;
class NiVisibleArray;

NiSmartPointer(NiAccumulator);

// Base of the sorters that collect geometry during a frame and draw it at
// its end. The renderer holds the current sorter; culled geometry reaches it
// through RegisterObjectArray between StartAccumulating and
// FinishAccumulating.
class NiAccumulator : public NiObject
{
    NiDeclareRTTI;

public:
    NiAccumulator();
    ~NiAccumulator() override;

    virtual void StartAccumulating(const NiCamera* pkCamera);
    virtual void FinishAccumulating();
    virtual void RegisterObjectArray(NiVisibleArray& kArray) = 0;

    bool IsAccumulating() const { return m_pkCamera != nullptr; }
    const NiCamera* GetCamera() const { return m_pkCamera; }

protected:
    const NiCamera* m_pkCamera;
};
