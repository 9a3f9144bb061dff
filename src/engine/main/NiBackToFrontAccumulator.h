#pragma once

#include "engine/main/NiAccumulator.h"
#include "engine/main/NiTPointerList.h"

class NiGeometry;

NiSmartPointer(NiBackToFrontAccumulator);

// Keeps every geometry it is given and, when the accumulation finishes,
// sorts it by depth along the camera's view direction and draws it from the
// farthest to the nearest.
class NiBackToFrontAccumulator : public NiAccumulator
{
    NiDeclareRTTI;

public:
    NiBackToFrontAccumulator();
    ~NiBackToFrontAccumulator() override;

    NiObject* CreateClone(NiCloningProcess& kCloning) override;

    void FinishAccumulating() override;
    void RegisterObjectArray(NiVisibleArray& kArray) override;
    virtual void Sort();

    unsigned int GetItemCount() const { return m_kItems.GetSize(); }

protected:
    // Sorts m_ppkItems and m_pfDepths together over [iFirst, iLast].
    void SortObjectsByDepth(int iFirst, int iLast);
    // Copies the item list into the sort arrays (growing them when needed).
    bool CopyItemsForSorting();

    NiTPointerList<NiGeometry*> m_kItems;
    int m_iNumItems;
    int m_iMaxItems;
    NiGeometry** m_ppkItems;
    float* m_pfDepths;
    int m_iCurrItem;
};
