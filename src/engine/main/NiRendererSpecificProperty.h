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
    NiRendererSpecificProperty();
    ~NiRendererSpecificProperty() override;

    int Type() const override { return NiProperty::REND_SPEC; }
    static int GetType() { return NiProperty::REND_SPEC; }
};
