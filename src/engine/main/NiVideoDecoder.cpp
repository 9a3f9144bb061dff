/*
 * Holds the state that video decoders share: settings, play position and last error. Update and
 * CreateTexture do nothing here and are meant to be overridden.
 */
#include "engine/main/NiVideoDecoder.h"

#include "engine/system/NiSystem.h"

#include <cstring>

NiVideoDecoder::NiVideoDecoder(NiRenderer*, unsigned int uiTextureMode, unsigned int uiPlayFlags,
                               const char* pcFilename, bool bPreload)
    : m_uiTextureMode(uiTextureMode),
      m_uiPlayFlags(uiPlayFlags),
      m_eState(STATE_CREATED),
      m_pcFilename(nullptr),
      m_fCurrentTime(0.0f),
      m_uiCurrentFrame(0),
      m_uiFrameCount(0),
      m_uiLastError(ERROR_NONE),
      m_bPreload(bPreload)
{
    m_acLastErrorMessage[0] = '\0';
    if (pcFilename)
    {
        size_t stLength = strlen(pcFilename) + 1;
        // The decoder keeps its own copy, terminator included, so the caller's string need not
        // outlive the constructor. Without a name the pointer stays null.
        m_pcFilename = static_cast<char*>(NiMemAlloc(stLength));
        memcpy(m_pcFilename, pcFilename, stLength);
    }
}

NiVideoDecoder::~NiVideoDecoder()
{
    NiMemFree(m_pcFilename);
}

bool NiVideoDecoder::Update(float, NiDynamicTexture*)
{
    return false;
}

NiTexture* NiVideoDecoder::CreateTexture(const NiTexture::FormatPrefs&)
{
    return nullptr;
}

void NiVideoDecoder::SetError(unsigned int uiError, const char* pcText)
{
    m_uiLastError = uiError;
    // The buffer size limits the copy, and a null text becomes an empty message.
    NiStrcpy(m_acLastErrorMessage, sizeof(m_acLastErrorMessage), pcText ? pcText : "");
}
