#pragma once
// Persistent texture data of scene files as the Direct3D renderer loads it. Files name it by its
// base class; the renderer's creation makes the stream loader of that name create this class.
#include "engine/main/NiPersistentSrcTextureRendererData.h"

class NiDX9PersistentSrcTextureRendererData : public NiPersistentSrcTextureRendererData
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    static NiObject* CreateObject();
    const NiRTTI* GetStreamableRTTI() const override;
    bool IsEqual(NiObject* pkObject) override;
};
