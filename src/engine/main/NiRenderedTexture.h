#pragma once
// A texture whose image is a 2D buffer the renderer draws into.
#include "engine/main/Ni2DBuffer.h"
#include "engine/main/NiTexture.h"

class NiRenderer;

NiSmartPointer(NiRenderedTexture);

class NiRenderedTexture : public NiTexture
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    ~NiRenderedTexture() override;

    // Null without a renderer, for a size it cannot hold, or when it cannot make the data.
    static NiRenderedTexture* Create(unsigned int uiWidth, unsigned int uiHeight, NiRenderer* pkRenderer,
                                     const FormatPrefs& kPrefs = ms_kDefaultPrefs,
                                     unsigned int uiMSAAPref = Ni2DBuffer::MULTISAMPLE_NONE);

    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;
    virtual Ni2DBuffer* GetBuffer() const;

protected:
    NiRenderedTexture();

    Ni2DBufferPtr m_spBuffer;
};
