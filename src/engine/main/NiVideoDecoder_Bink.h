#pragma once

#include "engine/main/NiVideoDecoder.h"
#include "platform/video/Bink.h"

NiSmartPointer(NiVideoDecoder_Bink);

// The video decoder over Bink.
class NiVideoDecoder_Bink : public NiVideoDecoder
{
public:
    // Always returns a decoder; one whose file did not open has no handle, error
    // ERROR_OPEN_FAILED and reports itself finished.
    static NiVideoDecoder_Bink* Create(NiRenderer* pkRenderer, unsigned int uiTextureMode, unsigned int uiPlayFlags,
                                       const char* pcFilename, bool bPreload);
    ~NiVideoDecoder_Bink() override;

    bool Update(float fTime, NiDynamicTexture* pkTexture) override;
    NiTexture* CreateTexture(const NiTexture::FormatPrefs& kPrefs) override;

    bool Open(bool bPreload);
    HBINK GetHandle() const { return m_hBink; }

protected:
    NiVideoDecoder_Bink(NiRenderer* pkRenderer, unsigned int uiTextureMode, unsigned int uiPlayFlags,
                        const char* pcFilename, bool bPreload);

    HBINK m_hBink;
};
