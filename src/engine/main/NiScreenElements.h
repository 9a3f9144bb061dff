#pragma once

#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiTriShape.h"

NiSmartPointer(NiScreenElements);

// The scene object that draws screen-elements data as one triangle shape.
class NiScreenElements : public NiTriShape
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiScreenElements);

public:
    explicit NiScreenElements(NiScreenElementsData* pkData);
    ~NiScreenElements() override;

    NiScreenElementsData* GetScreenElementsData() const { return NiDynamicCast(NiScreenElementsData, GetModelData()); }

protected:
    NiScreenElements();
};
