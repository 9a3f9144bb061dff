#pragma once

#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTexture.h"

#include <cstdint>

class NiDynamicTexture;
class NiRenderer;

NiSmartPointer(NiVideoDecoder);

// Plays a video into a texture: the caller creates the texture through the decoder and then
// hands it the time each frame; the decoder copies in each frame when it is due.
class NiVideoDecoder : public NiRefObject
{
public:
    enum
    {
        PLAY_LOOP = 0x40000000,
        PLAY_NO_TEXTURE = 0x80000000
    };
    enum State
    {
        STATE_CREATED = 0,
        STATE_OPENED = 1,
        STATE_PLAYING = 2
    };
    enum
    {
        ERROR_NONE = 0,
        ERROR_OPEN_FAILED = 0x80000002
    };

    NiVideoDecoder(NiRenderer* pkRenderer, unsigned int uiTextureMode, unsigned int uiPlayFlags, const char* pcFilename,
                   bool bPreload);
    ~NiVideoDecoder() override;

    // Brings the texture up to the time given; true when a frame was consumed.
    virtual bool Update(float fTime, NiDynamicTexture* pkTexture);
    virtual NiTexture* CreateTexture(const NiTexture::FormatPrefs& kPrefs);

    bool IsFinished() const { return m_uiCurrentFrame >= m_uiFrameCount; }

    unsigned int GetTextureMode() const { return m_uiTextureMode; }
    unsigned int GetPlayFlags() const { return m_uiPlayFlags; }
    unsigned int GetState() const { return m_eState; }
    const char* GetFilename() const { return m_pcFilename; }
    float GetCurrentTime() const { return m_fCurrentTime; }
    unsigned int GetCurrentFrame() const { return m_uiCurrentFrame; }
    unsigned int GetFrameCount() const { return m_uiFrameCount; }
    unsigned int GetLastError() const { return m_uiLastError; }
    const char* GetLastErrorMessage() const { return m_acLastErrorMessage; }
    bool GetPreload() const { return m_bPreload; }

protected:
    void SetError(unsigned int uiError, const char* pcText);

    unsigned int m_uiTextureMode;
    unsigned int m_uiPlayFlags;
    unsigned int m_eState;
    char* m_pcFilename;
    float m_fCurrentTime;
    unsigned int m_uiCurrentFrame;
    unsigned int m_uiFrameCount;
    unsigned int m_uiLastError;
    bool m_bPreload;
    char m_acLastErrorMessage[256];
};
