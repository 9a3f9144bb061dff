/*
 * Gives the Direct3D form of persistent texture data its runtime type, factory, comparison and
 * viewer text, leaving the data itself to the base class.
 */
#include "engine/dx9/NiDX9PersistentSrcTextureRendererData.h"

#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiDX9PersistentSrcTextureRendererData, NiPersistentSrcTextureRendererData);

NiObject* NiDX9PersistentSrcTextureRendererData::CreateObject()
{
    return new NiDX9PersistentSrcTextureRendererData;
}

const NiRTTI* NiDX9PersistentSrcTextureRendererData::GetStreamableRTTI() const
{
    // Streams thus carry the base name, not one tied to this renderer.
    return &NiPersistentSrcTextureRendererData::ms_RTTI;
}

bool NiDX9PersistentSrcTextureRendererData::IsEqual(NiObject* pkObject)
{
    // The kind check must pass before the base comparison runs.
    return NiIsKindOf(NiDX9PersistentSrcTextureRendererData, pkObject) &&
           NiPersistentSrcTextureRendererData::IsEqual(pkObject);
}

void NiDX9PersistentSrcTextureRendererData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPersistentSrcTextureRendererData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiDX9PersistentSrcTextureRendererData::ms_RTTI.GetName()));
}
