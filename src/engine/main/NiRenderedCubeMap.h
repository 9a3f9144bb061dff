#pragma once
// A square render-target cube map: one 2D buffer per face the renderer draws into.
#include "engine/main/NiRenderedTexture.h"

NiSmartPointer(NiRenderedCubeMap);

class NiRenderedCubeMap : public NiRenderedTexture
{
    NiDeclareRTTI;

public:
    enum
    {
        FACE_NUM = 6
    };

    // Null without a renderer or when it cannot make the data.
    static NiRenderedCubeMap* Create(unsigned int uiSize, NiRenderer* pkRenderer,
                                     const FormatPrefs& kPrefs = ms_kDefaultPrefs);
    ~NiRenderedCubeMap() override;

    // Face 0's buffer.
    Ni2DBuffer* GetBuffer() const override;
    Ni2DBuffer* GetFaceBuffer(unsigned int uiFace) const;

protected:
    NiRenderedCubeMap() = default;
    Ni2DBufferPtr m_aspFaceBuffers[FACE_NUM];
};
