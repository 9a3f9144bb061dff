/*
 * Plays a Bink file into a dynamic texture. Create builds the decoder and opens the file,
 * CreateTexture makes a texture of the video's size, and repeated Update calls decode and copy the
 * frames as they fall due.
 */
#include "engine/main/NiVideoDecoder_Bink.h"

#include "engine/main/NiDynamicTexture.h"
#include "engine/system/NiSystem.h"

NiVideoDecoder_Bink::NiVideoDecoder_Bink(NiRenderer* pkRenderer, unsigned int uiTextureMode, unsigned int uiPlayFlags,
                                         const char* pcFilename, bool bPreload)
    : NiVideoDecoder(pkRenderer, uiTextureMode, uiPlayFlags, pcFilename, bPreload), m_hBink(nullptr)
{}

NiVideoDecoder_Bink::~NiVideoDecoder_Bink()
{
    BinkClose(m_hBink);
}

NiVideoDecoder_Bink* NiVideoDecoder_Bink::Create(NiRenderer* pkRenderer, unsigned int uiTextureMode,
                                                 unsigned int uiPlayFlags, const char* pcFilename, bool bPreload)
{
    NiVideoDecoder_Bink* pkDecoder =
        new NiVideoDecoder_Bink(pkRenderer, uiTextureMode, uiPlayFlags, pcFilename, bPreload);
    if (!pkDecoder->Open(bPreload))
    {
        // As large as the decoder's message buffer, so SetError can take the whole text.
        char acText[sizeof(pkDecoder->m_acLastErrorMessage)];
        NiSafeSprintf(acText, sizeof(acText), "video \"%s\" could not be opened: %s", pcFilename ? pcFilename : "",
                      BinkGetError());
        pkDecoder->SetError(ERROR_OPEN_FAILED, acText);
    }
    return pkDecoder;
}

bool NiVideoDecoder_Bink::Open(bool bPreload)
{
    if (!m_pcFilename || !m_pcFilename[0])
        return false;
    m_hBink = BinkOpen(m_pcFilename, bPreload ? BINKPRELOADALL : 0);
    if (!m_hBink)
        return false;
    // Set only after a successful open. A failed one leaves the count at 0, so IsFinished is true
    // from the start.
    m_uiFrameCount = m_hBink->Frames;
    m_eState = STATE_OPENED;
    return true;
}

NiTexture* NiVideoDecoder_Bink::CreateTexture(const NiTexture::FormatPrefs& kPrefs)
{
    if (!m_hBink)
        return nullptr;
    if (m_uiTextureMode == 0 && (m_uiPlayFlags & PLAY_NO_TEXTURE))
        return nullptr;
    return NiDynamicTexture::Create(m_hBink->Width, m_hBink->Height, kPrefs, 0);
}

bool NiVideoDecoder_Bink::Update(float fTime, NiDynamicTexture* pkTexture)
{
    // The time is only recorded. Which frame is due is decided by Bink's own clock through
    // BinkWait.
    m_fCurrentTime = fTime;
    m_eState = STATE_PLAYING;
    if (!m_hBink)
        return false;
    // A result of 1 means that the next frame is not due yet.
    if (BinkWait(m_hBink) == 1)
        return false;
    // The frame is decoded even without a texture, so that playback moves on.
    if (BinkDoFrame(m_hBink) == 0 && pkTexture)
    {
        int iPitch = 0;
        void* pvTexels = pkTexture->Lock(iPitch);
        if (pvTexels)
        {
            BinkCopyToBuffer(m_hBink, pvTexels, iPitch, pkTexture->GetHeight(), 0, 0, BINKCOPYALL | BINKSURFACE32);
            pkTexture->UnLock();
        }
    }
    m_uiCurrentFrame++;
    BinkNextFrame(m_hBink);
    // With looping, a video of 100 frames goes from 99 back to 0 and never counts as finished.
    // Without it the counter reaches 100 and IsFinished turns true.
    if (m_uiFrameCount == m_uiCurrentFrame && (m_uiPlayFlags & PLAY_LOOP))
        m_uiCurrentFrame = 0;
    return true;
}
