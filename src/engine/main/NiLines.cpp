/*
 * Ties line data to the geometry base and sends it to the renderer's line drawing call.
 */
#include "engine/main/NiLines.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiLines, NiGeometry);
NiImplementCreateObject(NiLines);

NiLines::NiLines()
{}

NiLines::NiLines(NiLinesData* pkModelData) : NiGeometry(pkModelData)
{}

// The arrays go straight into a new NiLinesData, so the caller must not free them afterwards.
NiLines::NiLines(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor, NiPoint2* pkTexture,
                 unsigned short usNumTextureSets, unsigned short usNBTMode, uint8_t* pkFlags)
    : NiGeometry(new NiLinesData(usVertices, pkVertex, pkColor, pkTexture, usNumTextureSets, usNBTMode, pkFlags))
{}

NiLines::~NiLines()
{}

void NiLines::RenderImmediate(NiRenderer* pkRenderer)
{
    NiGeometry::RenderImmediate(pkRenderer);
    // With a null renderer the line drawing call is skipped.
    if (pkRenderer)
        pkRenderer->Do_RenderLines(this);
}

NiImplementBaseMembers(NiLines, NiGeometry);
