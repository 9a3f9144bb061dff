#pragma once
// Full-screen overlays drawn on top of everything else in a frame: the colour fade of mode
// changes (in from a colour to the scene, or out from the scene to a colour), an opaque black
// cover, and the video player, which shows a video letterboxed over the black cover.
#include "engine/main/NiDynamicTexture.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiVideoDecoder.h"

#include <cstdint>

class CRenderer;

class CScreenFade
{
public:
    static constexpr int32_t VIDEO_FILE_COUNT = 6;

    static void Create();
    static void Destroy();
    static CScreenFade* Get();
    static bool Exists() { return ms_screenFade != nullptr; }
    // The video file of the table entry; null outside it.
    static const char* GetVideoFileName(int32_t index);

    // Starts a fade of the colour: fading in starts opaque and clears to the scene, fading out
    // starts clear and covers the scene, over the duration in seconds.
    void Start(float red, float green, float blue, bool fadeIn, float duration);
    // Advances the running fade by dt seconds and draws it into the frame's camera (nothing is
    // drawn without a renderer). Called once per frame after everything else, the interface
    // included.
    void UpdateAndDraw(CRenderer* renderer, float dt);
    void SetColor(float red, float green, float blue, float alpha);
    void DrawBlack(CRenderer* renderer);
    void DrawVideo(CRenderer* renderer);

    // Plays a video of the video folder full-screen and returns when it is over, skipped with
    // the Escape binding, or when the application stops; at once when it cannot be opened.
    void PlayVideo(const char* fileName);
    bool OpenVideo(const char* path);
    void CloseVideo();
    bool IsVideoFinished() const;
    void AdvanceVideo(float dt);

    bool IsActive() const { return m_bActive; }
    bool IsFadeIn() const { return m_bFadeIn; }
    float GetDuration() const { return m_rate != 0.0f ? 1.0f / m_rate : 0.0f; }
    float GetAlpha() const { return m_color[3]; }
    uint32_t GetFadeDrawCount() const { return m_fadeDraws; }
    // The frames the open video has shown so far; -1 while no video is open.
    int32_t GetVideoFrame() const
    {
        return m_spVideoDecoder ? static_cast<int32_t>(m_spVideoDecoder->GetCurrentFrame()) : -1;
    }
    NiScreenElements* GetVideoElement() const { return m_spVideoElement; }

    // The fade texel: each channel times 255, cut toward zero, its low 8 bits; A R G B.
    static uint32_t ColorToTexel(float red, float green, float blue, float alpha);
    // The video quad in screen units: the video's aspect kept, filling the screen's width or
    // height, centred.
    struct SVideoRect
    {
        float x, y, width, height;
    };
    static SVideoRect FitVideo(float screenWidth, float screenHeight, float videoWidth, float videoHeight);

private:
    CScreenFade();
    ~CScreenFade();

    void BuildBlackElement();
    void BuildVideoElement();
    void BuildFadeElement();
    void DrawElement(CRenderer* renderer, NiScreenElements* element);

    NiScreenElementsPtr m_spVideoElement;
    NiDynamicTexturePtr m_spPlaceholderTexture;
    NiScreenElementsPtr m_spBlackElement;
    NiDynamicTexturePtr m_spBlackTexture;
    NiScreenElementsPtr m_spFadeElement;
    NiDynamicTexturePtr m_spFadeTexture;
    bool m_bActive = false;
    bool m_bFadeIn = true;
    float m_elapsed = 0.0f;
    float m_rate = 1.0f;
    float m_color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    NiVideoDecoderPtr m_spVideoDecoder;
    NiTexturePtr m_spVideoTexture;
    float m_videoTime = 0.0f;
    uint32_t m_fadeDraws = 0;

    static CScreenFade* ms_screenFade;
};
