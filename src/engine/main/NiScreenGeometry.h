#pragma once

#include "engine/main/NiScreenGeometryData.h"
#include "engine/main/NiTriShape.h"

NiSmartPointer(NiScreenGeometry);

// The scene object that draws screen-geometry data as one triangle shape (the older screen-space geometry).
class NiScreenGeometry : public NiTriShape
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiScreenGeometry);

public:
    explicit NiScreenGeometry(NiScreenGeometryData* pkData);
    ~NiScreenGeometry() override;

    NiScreenGeometryData* GetScreenGeometryData() const { return NiDynamicCast(NiScreenGeometryData, GetModelData()); }

protected:
    NiScreenGeometry();
};
