#pragma once

#include "engine/main/NiTexture.h"

NiSmartPointer(NiDynamicTexture);

// A texture that the CPU writes through a lock, as a video is played into.
// Not streamable.
class NiDynamicTexture : public NiTexture
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    // Null when there is no renderer, when a side is 0 or not a power of two and the
    // renderer takes no other sizes, or when the renderer cannot make its data.
    static NiDynamicTexture* Create(unsigned int uiWidth, unsigned int uiHeight,
        const FormatPrefs& kPrefs = ms_kDefaultPrefs, unsigned int uiOption = 0);
    ~NiDynamicTexture() override;

    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;
    unsigned int GetOption() const { return m_uiOption; }

    // The first texel, with the row pitch in bytes; null when the texture cannot be locked.
    void* Lock(int& iPitch);
    bool UnLock();

    // The renderer's two capabilities that allow sides other than powers of two.
    enum
    {
        CAPS_NONPOW2_CONDITIONAL_TEXT = 0x4,
        CAPS_NONPOW2_TEXT = 0x8
    };

protected:
    NiDynamicTexture(unsigned int uiWidth, unsigned int uiHeight, const FormatPrefs& kPrefs,
        unsigned int uiOption);

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    unsigned int m_uiOption;
};
