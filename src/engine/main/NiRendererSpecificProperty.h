#pragma once

#include "engine/main/NiProperty.h"

NiSmartPointer(NiRendererSpecificProperty);

// The renderer's private property kind; it carries no values of its own.
class NiRendererSpecificProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiRendererSpecificProperty);

public:
    NiDeclarePropertyType(NiRendererSpecificProperty, REND_SPEC);
};
