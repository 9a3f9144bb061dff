#pragma once
// The fragment shader of the materials that render shadow maps: it draws like a fragment shader,
// but may take its face culling from the geometry's stencil property.
#include "engine/dx9/NiDX9FragmentShader.h"

NiSmartPointer(NiDX9ShadowWriteShader);

class NiDX9ShadowWriteShader : public NiDX9FragmentShader
{
    NiDeclareRTTI;

public:
    explicit NiDX9ShadowWriteShader(const NiFragmentShaderInstanceDescriptor* pkDescriptor)
        : NiDX9FragmentShader(pkDescriptor)
    {}
    ~NiDX9ShadowWriteShader() override {}

    unsigned int PreProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                    NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                    const NiBound& kWorldBound) override;

    // The cull mode of a stencil draw mode (0-3) with or without the left-right swap.
    static unsigned int CullModeFor(unsigned int uiDrawMode, bool bLeftRightSwap);
    // Whether the culling follows the stencil property (on at start).
    static void SetCullFromStencil(bool bCull) { ms_bCullFromStencil = bCull; }
    static bool GetCullFromStencil() { return ms_bCullFromStencil; }

protected:
    static bool ms_bCullFromStencil;
};
