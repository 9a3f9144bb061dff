/*
 * Draws particle geometry through the renderer's point path and keeps its model data marked
 * volatile, whatever consistency the caller asks for.
 */
#include "engine/main/NiParticles.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiParticles, NiGeometry);
NiImplementCreateObject(NiParticles);

NiParticles::NiParticles()
{}

NiParticles::NiParticles(NiParticlesData* pkModelData) : NiGeometry(pkModelData)
{}

NiParticles::~NiParticles()
{}

void NiParticles::RenderImmediate(NiRenderer* pkRenderer)
{
    NiGeometry::RenderImmediate(pkRenderer);
    // A null renderer skips the point draw, but the base call above has already received it.
    if (pkRenderer)
        pkRenderer->Do_RenderPoints(this);
}

// The flag has no effect here, and geometry without model data is left alone.
void NiParticles::SetDataConsistency(bool)
{
    if (m_spModelData)
        m_spModelData->SetConsistency(NiGeometryData::VOLATILE);
}

NiImplementBaseMembers(NiParticles, NiGeometry);
