#pragma once
// A 2D buffer holding depth and stencil values.
#include "engine/main/Ni2DBuffer.h"

class NiRenderer;

NiSmartPointer(NiDepthStencilBuffer);

class NiDepthStencilBuffer : public Ni2DBuffer
{
    NiDeclareRTTI;

public:
    ~NiDepthStencilBuffer() override;

    // Null unless the format is a depth/stencil format and the renderer makes the surface.
    static NiDepthStencilBuffer* Create(unsigned int uiWidth, unsigned int uiHeight, NiRenderer* pkRenderer,
                                        const NiPixelFormat& kFormat, uint16_t usMSAAPref);
    // A buffer of the colour buffer's size with 32 depth and 8 stencil bits, or the closest
    // format the renderer has.
    static NiDepthStencilBuffer* CreateCompatible(Ni2DBuffer* pkColorBuffer, NiRenderer* pkRenderer);
    static NiDepthStencilBuffer* CreateFromRendererData(unsigned int uiWidth, unsigned int uiHeight,
                                                        RendererData* pkData);

    bool CreateRendererData(const NiPixelFormat& kFormat, uint16_t usMSAAPref) override;

protected:
    NiDepthStencilBuffer();
};
