#include "client/scene/ScreenFade.h"

#include "client/util/Assert.h"

CScreenFade* CScreenFade::ms_screenFade = nullptr;

void CScreenFade::Create()
{
    KASSERT(0 == ms_screenFade);
    if (!ms_screenFade)
        ms_screenFade = new CScreenFade;
}

void CScreenFade::Destroy()
{
    KASSERT(ms_screenFade);
    delete ms_screenFade;
    ms_screenFade = nullptr;
}

CScreenFade* CScreenFade::Get()
{
    KASSERT(ms_screenFade);
    return ms_screenFade;
}

void CScreenFade::Start(float red, float green, float blue, bool fadeIn, float duration)
{
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
    m_bFadeIn = fadeIn;
    m_duration = duration;
    m_alpha = fadeIn ? 1.0f : 0.0f;
}

void CScreenFade::Update(float elapsedSeconds)
{
    if (m_duration <= 0.0f)
        return;
    float step = elapsedSeconds / m_duration;
    m_alpha =
        m_bFadeIn ? (m_alpha - step < 0.0f ? 0.0f : m_alpha - step) : (m_alpha + step > 1.0f ? 1.0f : m_alpha + step);
}

void CScreenFade::PlayVideo(const char*)
{
    // No video playback yet: the video ends at once.
}
