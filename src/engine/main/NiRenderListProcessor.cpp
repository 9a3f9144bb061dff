/*
 * Draws a culled list straight through the current renderer and leaves the output list untouched,
 * so the step after rendering has nothing to do. The default instance is held by a static smart
 * pointer from _SDMInit to _SDMShutdown.
 */
#include "engine/main/NiRenderListProcessor.h"

#include "engine/main/NiGeometry.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiVisibleArray.h"

NiImplementRootRTTI(NiRenderListProcessor);

NiRenderListProcessorPtr NiRenderListProcessor::ms_spDefault;

NiRenderListProcessor::NiRenderListProcessor()
{}

NiRenderListProcessor::~NiRenderListProcessor()
{}

void NiRenderListProcessor::ProcessListBeforeRender(NiVisibleArray* pkInput, NiVisibleArray&, void*)
{
    if (!pkInput)
        return;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // Read once, so entries appended while drawing are not drawn in this pass.
    const unsigned int uiCount = pkInput->GetCount();
    for (unsigned int i = 0; i < uiCount; i++)
        pkInput->GetAt(i).RenderImmediate(pkRenderer);
}

void NiRenderListProcessor::ProcessListAfterRender(NiVisibleArray&, void*)
{}

void NiRenderListProcessor::_SDMInit()
{
    ms_spDefault = new NiRenderListProcessor;
}

void NiRenderListProcessor::_SDMShutdown()
{
    // Drops the static reference; GetDefault returns null from here on.
    ms_spDefault = nullptr;
}
