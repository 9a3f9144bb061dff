#pragma once
// The full-screen fade of mode changes and the video player.

class CScreenFade
{
public:
    static void Create();
    static void Destroy();
    static CScreenFade* Get();
    static bool Exists() { return ms_screenFade != nullptr; }

    // Starts a fade of the colour: with fadeIn the screen starts covered and clears,
    // otherwise it starts clear and covers; the alpha moves by 1 / duration per second.
    void Start(float red, float green, float blue, bool fadeIn, float duration);
    // Advances the fade by the elapsed seconds.
    void Update(float elapsedSeconds);
    // Plays a video of the video folder to its end.
    void PlayVideo(const char* fileName);

    bool IsFadeIn() const { return m_bFadeIn; }
    float GetDuration() const { return m_duration; }
    float GetAlpha() const { return m_alpha; }

private:
    CScreenFade() = default;
    ~CScreenFade() = default;

    float m_color[3] = {0.0f, 0.0f, 0.0f};
    bool m_bFadeIn = false;
    float m_duration = 0.0f;
    float m_alpha = 0.0f;

    static CScreenFade* ms_screenFade;
};
