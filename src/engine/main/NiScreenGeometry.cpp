/*
 * Defines a triangle shape for screen-geometry data: construction passes the data to NiTriShape,
 * and the macros supply type information, object creation and the common members.
 */
#include "engine/main/NiScreenGeometry.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiScreenGeometry, NiTriShape);
NiImplementCreateObject(NiScreenGeometry);

NiScreenGeometry::NiScreenGeometry()
{}

NiScreenGeometry::NiScreenGeometry(NiScreenGeometryData* pkData) : NiTriShape(pkData)
{}

NiScreenGeometry::~NiScreenGeometry()
{}

NiImplementBaseMembers(NiScreenGeometry, NiTriShape);
