#pragma once
// A texture that the CPU writes through a lock of the renderer's copy.
#include "engine/main/NiTexture.h"

#include <cstdint>

NiSmartPointer(NiDynamicTexture);

class NiDynamicTexture : public NiTexture
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    ~NiDynamicTexture() override;

    // Null without a renderer, for a size the renderer cannot hold, or when it cannot make
    // the texture's data.
    static NiDynamicTexture* Create(uint32_t uiWidth, uint32_t uiHeight, const FormatPrefs& kPrefs = ms_kDefaultPrefs,
                                    uint32_t uiOption = 0);

    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;
    // The first texel and the row pitch in bytes; null (pitch 0) when the texture cannot be
    // locked.
    virtual void* Lock(int& iPitch);
    virtual bool UnLock();

    uint32_t GetOption() const { return m_uiOption; }
    // Tiled dynamic textures are refused by the renderer.
    bool GetTiled() const { return m_bTiled; }
    void SetTiled(bool bTiled) { m_bTiled = bTiled; }

protected:
    NiDynamicTexture(uint32_t uiWidth, uint32_t uiHeight, const FormatPrefs& kPrefs, uint32_t uiOption);

    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    uint32_t m_uiOption;
    bool m_bTiled = false;
};
