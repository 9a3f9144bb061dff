/*
 * Supplies the run-time type, creation and base-member boilerplate for a property that adds no
 * data, leaving its constructor and destructor empty.
 */
#include "engine/main/NiRendererSpecificProperty.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiRendererSpecificProperty, NiProperty);
NiImplementCreateObject(NiRendererSpecificProperty);

NiRendererSpecificProperty::NiRendererSpecificProperty()
{}
NiRendererSpecificProperty::~NiRendererSpecificProperty()
{}

NiImplementBaseMembers(NiRendererSpecificProperty, NiProperty);
