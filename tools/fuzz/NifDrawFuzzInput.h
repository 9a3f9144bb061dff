#pragma once
// One input of the NIF draw fuzzer and of its corpus replay: a NIF file read from memory and,
// when it loads, every geometry in it drawn through the renderer in one frame (twice, so the
// second draw runs over packed data), then purged. Answers the number of geometries drawn.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"

#include <cstddef>
#include <cstdint>

inline void NifDrawFuzzWalk(NiAVObject* pkObject, NiRenderer* pkRenderer, unsigned int uiDepth, unsigned int& uiDrawn)
{
    // Loading refuses cycles; the depth bound keeps a deep tree off the stack's end.
    if (!pkObject || uiDepth > 64)
        return;
    if (NiGeometry* pkGeometry = NiDynamicCast(NiGeometry, pkObject))
    {
        pkGeometry->RenderImmediate(pkRenderer);
        pkGeometry->RenderImmediate(pkRenderer);
        uiDrawn++;
    }
    if (NiNode* pkNode = NiDynamicCast(NiNode, pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            NifDrawFuzzWalk(pkNode->GetAt(i), pkRenderer, uiDepth + 1, uiDrawn);
}

inline unsigned int NifDrawFuzzOne(NiDX9Renderer* pkRenderer, const uint8_t* pucData, size_t stSize)
{
    if (!pkRenderer || stSize == 0 || stSize > (1u << 20))
        return 0;
    unsigned int uiDrawn = 0;
    NiStream kStream;
    if (!kStream.Load(reinterpret_cast<const char*>(pucData), static_cast<int>(stSize)))
        return 0;
    if (!pkRenderer->BeginFrame())
        return 0;
    if (pkRenderer->BeginUsingDefaultRenderTargetGroup(7))
    {
        for (unsigned int i = 0; i < kStream.GetObjectCount(); i++)
        {
            NiAVObject* pkObject = NiDynamicCast(NiAVObject, kStream.GetObjectAt(i));
            if (!pkObject)
                continue;
            pkObject->Update(0.0f);
            pkObject->UpdateProperties();
            pkObject->UpdateEffects();
            NifDrawFuzzWalk(pkObject, pkRenderer, 0, uiDrawn);
        }
        pkRenderer->EndUsingRenderTargetGroup();
    }
    pkRenderer->EndFrame();
    pkRenderer->DisplayFrame();
    return uiDrawn;
}
