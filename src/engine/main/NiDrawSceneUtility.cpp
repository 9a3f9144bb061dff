/*
 * Culls a scene and draws what remains, in three layers that can also be called separately.
 * Culling fills the visible array, drawing brackets one accumulation around it, and submitting
 * hands the entries to the renderer's sorter or draws them directly.
 */
#include "engine/main/NiDrawSceneUtility.h"

#include "engine/main/NiAccumulator.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiVisibleArray.h"

unsigned int NiSubmitVisibleSet(NiVisibleArray& kArray)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return 0;
    NiAccumulatorPtr spSorter = pkRenderer->GetSorter();
    if (spSorter)
    {
        // The entries are only registered here; a caller that submits directly must start and
        // finish the accumulation itself.
        spSorter->RegisterObjectArray(kArray);
    }
    else
    {
        const unsigned int uiCount = kArray.GetCount();
        for (unsigned int i = 0; i < uiCount; i++)
            kArray.GetAt(i).RenderImmediate(pkRenderer);
    }
    return kArray.GetCount();
}

unsigned int NiDrawVisibleSet(NiCamera* pkCamera, NiVisibleArray& kArray)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !pkCamera)
        return 0;
    NiAccumulatorPtr spSorter = pkRenderer->GetSorter();
    if (spSorter)
    {
        // The camera is given before any entry is registered, and finishing comes after the last
        // one, so the whole array belongs to one accumulation.
        spSorter->StartAccumulating(pkCamera);
        NiSubmitVisibleSet(kArray);
        spSorter->FinishAccumulating();
    }
    else
    {
        NiSubmitVisibleSet(kArray);
    }
    return kArray.GetCount();
}

unsigned int NiCullAndDrawScene(NiCamera* pkCamera, NiAVObject* pkScene, NiCullingProcess& kCuller,
                                NiVisibleArray* pkArray)
{
    if (!pkArray)
        pkArray = kCuller.GetVisibleSet();
    if (!pkArray)
        return 0;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (pkRenderer && pkCamera && pkScene)
    {
        pkRenderer->SetCameraData(pkCamera);
        // Emptied first so that entries of an earlier cull are not drawn again with this one.
        pkArray->RemoveAll();
        kCuller.Process(pkCamera, pkScene, pkArray);
    }
    NiDrawVisibleSet(pkCamera, *pkArray);
    return pkArray->GetCount();
}
