/*
 * Defines a triangle shape for screen-elements data: construction passes the data to NiTriShape,
 * and the macros supply type information, object creation and the common members.
 */
#include "engine/main/NiScreenElements.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiScreenElements, NiTriShape);
NiImplementCreateObject(NiScreenElements);

NiScreenElements::NiScreenElements()
{}

NiScreenElements::NiScreenElements(NiScreenElementsData* pkData) : NiTriShape(pkData)
{}

NiScreenElements::~NiScreenElements()
{}

NiImplementBaseMembers(NiScreenElements, NiTriShape);
