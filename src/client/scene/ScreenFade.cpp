#include "client/scene/ScreenFade.h"

#include "client/world/GameCamera.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/input/InputDevice.h"
#include "client/render/Renderer.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVideoDecoder_Bink.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/video/Bink.h"
#include "client/util/Singleton.h"

#include <cmath>
#include <string>

CScreenFade* CScreenFade::ms_screenFade = nullptr;

namespace
{
const char* const kScreenFadeVideos[CScreenFade::VIDEO_FILE_COUNT] = {
    "morvath_logo.bik",           "opening_1240x1080.bik",       "prolog_human_1240x1080.bik",
    "prolog_turga_1240x1080.bik", "velloky_human_1240x1080.bik", "velloky_turga_1240x1080.bik",
};
// The input binding the application gives the Escape key.
constexpr int32_t SCREEN_FADE_SKIP_BINDING = 5;
// The video size assumed while no video texture exists.
constexpr float SCREEN_FADE_VIDEO_WIDTH = 1080.0f;
constexpr float SCREEN_FADE_VIDEO_HEIGHT = 1240.0f;

NiDynamicTexture* ScreenFadeTexture(uint32_t width, uint32_t height, uint32_t texel)
{
    NiTexture::FormatPrefs prefs;
    prefs.m_eAlphaFmt = NiTexture::FormatPrefs::ALPHAFMT_SMOOTH;
    NiDynamicTexture* texture = NiDynamicTexture::Create(width, height, prefs);
    if (!texture)
        return nullptr;
    int pitch = 0;
    uint8_t* bits = static_cast<uint8_t*>(texture->Lock(pitch));
    if (bits)
    {
        for (uint32_t y = 0; y < height; ++y)
        {
            uint32_t* row = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * static_cast<size_t>(pitch));
            for (uint32_t x = 0; x < width; ++x)
                row[x] = texel;
        }
        texture->UnLock();
    }
    return texture;
}

void ScreenFadeFill(NiDynamicTexture* texture, uint32_t texel)
{
    if (!texture)
        return;
    int pitch = 0;
    uint8_t* bits = static_cast<uint8_t*>(texture->Lock(pitch));
    if (!bits)
        return;
    for (uint32_t y = 0; y < texture->GetHeight(); ++y)
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y) * static_cast<size_t>(pitch));
        for (uint32_t x = 0; x < texture->GetWidth(); ++x)
            row[x] = texel;
    }
    texture->UnLock();
}

// One textured quad of the size at the position, in screen units, in front (z 0.3).
NiScreenElements* ScreenFadeElement(float x, float y, float width, float height, NiTexture* texture)
{
    NiScreenElementsData* data = new NiScreenElementsData(false, false, 1);
    const int polygon = data->Insert(4);
    static const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        data->SetVertex(polygon, i, NiPoint2(corners[i][0] * width, corners[i][1] * height));
        data->SetTextureCoord(polygon, i, 0, NiPoint2(corners[i][0], corners[i][1]));
    }
    data->UpdateBound();
    NiScreenElements* element = new NiScreenElements(data);
    NiTexturingProperty* texturing = new NiTexturingProperty;
    texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    texturing->SetBaseMap(new NiTexturingProperty::Map(texture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                       NiTexturingProperty::FILTER_BILERP));
    element->AttachProperty(texturing);
    NiAlphaProperty* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    element->AttachProperty(alpha);
    element->SetTranslate(x, y, 0.3f);
    element->SetScale(1.0f);
    element->Update(0.0f);
    element->UpdateProperties();
    return element;
}

void ScreenFadeClientSize(float& width, float& height)
{
    CGameApp* app = CGameApp::Get();
    width = app && app->GetWidth() > 0 ? static_cast<float>(app->GetWidth()) : 1024.0f;
    height = app && app->GetHeight() > 0 ? static_cast<float>(app->GetHeight()) : 768.0f;
}
} // namespace

// ---- singleton

void CScreenFade::Create()
{
    // clang-format off
    KASSERT(0 == ms_screenFade);
    // clang-format on
    if (!ms_screenFade)
        ms_screenFade = new CScreenFade;
}

SINGLETON_DEFINE_DESTROY_AND_GET(CScreenFade, ms_screenFade)

const char* CScreenFade::GetVideoFileName(int32_t index)
{
    return index >= 0 && index < VIDEO_FILE_COUNT ? kScreenFadeVideos[index] : nullptr;
}

CScreenFade::CScreenFade()
{
    // The elements are engine objects: a fade made before the engine has started (tools and
    // tests of the shell alone) runs its curves without them.
    if (!NiStaticDataManager::IsStarted())
        return;
    BuildBlackElement();
    BuildVideoElement();
    BuildFadeElement();
}

CScreenFade::~CScreenFade() = default;

// ---- elements

void CScreenFade::BuildBlackElement()
{
    m_spBlackTexture = ScreenFadeTexture(1, 1, 0xFF000000u);
    m_spBlackElement = ScreenFadeElement(0.0f, 0.0f, 1.0f, 1.0f, m_spBlackTexture);
}

void CScreenFade::BuildFadeElement()
{
    m_spFadeTexture = ScreenFadeTexture(1, 1, 0x88FFFFFFu);
    m_spFadeElement = ScreenFadeElement(0.0f, 0.0f, 1.0f, 1.0f, m_spFadeTexture);
}

void CScreenFade::BuildVideoElement()
{
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    ScreenFadeClientSize(screenWidth, screenHeight);
    float videoWidth = SCREEN_FADE_VIDEO_WIDTH;
    float videoHeight = SCREEN_FADE_VIDEO_HEIGHT;
    if (m_spVideoTexture && m_spVideoTexture->GetWidth() > 0 && m_spVideoTexture->GetHeight() > 0)
    {
        videoWidth = static_cast<float>(m_spVideoTexture->GetWidth());
        videoHeight = static_cast<float>(m_spVideoTexture->GetHeight());
    }
    const SVideoRect rect = FitVideo(screenWidth, screenHeight, videoWidth, videoHeight);
    NiTexture* texture = m_spVideoTexture;
    if (texture)
    {
        m_spPlaceholderTexture = nullptr;
    }
    else
    {
        const float w = rect.width * screenWidth;
        const float h = rect.height * screenHeight;
        m_spPlaceholderTexture = ScreenFadeTexture(static_cast<uint32_t>(w > 1.0f ? w : 1.0f),
                                                   static_cast<uint32_t>(h > 1.0f ? h : 1.0f), 0x88FF0000u);
        texture = m_spPlaceholderTexture;
    }
    m_spVideoElement = ScreenFadeElement(rect.x, rect.y, rect.width, rect.height, texture);
}

CScreenFade::SVideoRect CScreenFade::FitVideo(float screenWidth, float screenHeight, float videoWidth,
                                              float videoHeight)
{
    SVideoRect rect{0.0f, 0.0f, 1.0f, 1.0f};
    if (!(screenWidth > 0.0f && screenHeight > 0.0f && videoWidth > 0.0f && videoHeight > 0.0f))
        return rect;
    float w = screenWidth;
    float h = screenHeight;
    if (screenWidth / screenHeight <= videoWidth / videoHeight)
        h = screenWidth * videoHeight / videoWidth;
    else
        w = screenHeight * videoWidth / videoHeight;
    rect.width = w / screenWidth;
    rect.height = h / screenHeight;
    rect.x = (screenWidth - w) / 2.0f / screenWidth;
    rect.y = (screenHeight - h) / 2.0f / screenHeight;
    return rect;
}

// ---- fade

void CScreenFade::Start(float red, float green, float blue, bool fadeIn, float duration)
{
    m_bActive = true;
    m_bFadeIn = fadeIn;
    m_elapsed = 0.0f;
    // A fade of no duration (or no number) is over at once.
    m_rate = duration > 0.0f ? 1.0f / duration : INFINITY;
    SetColor(red, green, blue, fadeIn ? 1.0f : 0.0f);
}

uint32_t CScreenFade::ColorToTexel(float red, float green, float blue, float alpha)
{
    auto channel = [](float value) -> uint32_t {
        const float scaled = value * 255.0f;
        // Cut toward zero, low 8 bits; nothing outside the 32-bit range is converted.
        if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
            return 0;
        return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
    };
    return (channel(alpha) << 24) + (channel(red) << 16) + (channel(green) << 8) + channel(blue);
}

void CScreenFade::SetColor(float red, float green, float blue, float alpha)
{
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
    m_color[3] = alpha;
    ScreenFadeFill(m_spFadeTexture, ColorToTexel(red, green, blue, alpha));
}

void CScreenFade::UpdateAndDraw(CRenderer* renderer, float dt)
{
    if (!m_bActive)
        return;
    m_elapsed += dt;
    // A fade of no duration is at its end in its first frame.
    float x = std::isinf(m_rate) ? 1.0f : m_elapsed * m_rate;
    float opacity = 0.0f;
    if (m_bFadeIn)
    {
        if (!(1.0f - x > 0.0f))
        {
            m_color[3] = 0.0f;
            m_bActive = false;
            return;
        }
        opacity = 1.0f - x * x * x;
    }
    else
    {
        if (!(x < 1.0f))
            x = 1.0f;
        opacity = 1.0f - (1.0f - x) * (1.0f - x);
    }
    SetColor(m_color[0], m_color[1], m_color[2], opacity);
    DrawElement(renderer, m_spFadeElement);
    ++m_fadeDraws;
}

void CScreenFade::DrawElement(CRenderer* renderer, NiScreenElements* element)
{
    // The frame's engine renderer is the process's one.
    NiRenderer* engine = renderer && renderer->GetEngineRenderer() ? NiRenderer::GetRenderer() : nullptr;
    if (!engine || !element)
        return;
    engine->SetScreenSpaceCameraData();
    element->RenderImmediate(engine);
}

void CScreenFade::DrawBlack(CRenderer* renderer)
{
    DrawElement(renderer, m_spBlackElement);
}

void CScreenFade::DrawVideo(CRenderer* renderer)
{
    DrawElement(renderer, m_spVideoElement);
}

// ---- video

bool CScreenFade::OpenVideo(const char* path)
{
    BinkSetSoundSystem(BinkOpenDirectSound, 0);
    m_spVideoDecoder = NiVideoDecoder_Bink::Create(NiRenderer::GetRenderer(), 0, 0, path ? path : "", false);
    KASSERT(m_spVideoDecoder);
    if (!m_spVideoDecoder || m_spVideoDecoder->GetLastError() != NiVideoDecoder::ERROR_NONE)
    {
        // A file that did not open has no frames to show.
        m_spVideoDecoder = nullptr;
        return false;
    }
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = NiTexture::FormatPrefs::LAYOUT_COLOR_32;
    prefs.m_eMipMapped = NiTexture::FormatPrefs::MIPMAP_NO;
    NiTexture* texture = m_spVideoDecoder->CreateTexture(prefs);
    if (!texture)
    {
        KASSERT_TEXT(false, "Failed to create video texture!\nApplication cannot run without a video "
                            "texture.\nThis may be a hardware compatibility issue.");
        m_spVideoDecoder = nullptr;
        return false;
    }
    m_spVideoTexture = texture;
    m_videoTime = 0.0f;
    BuildVideoElement();
    return true;
}

void CScreenFade::CloseVideo()
{
    m_spVideoDecoder = nullptr;
}

bool CScreenFade::IsVideoFinished() const
{
    return !m_spVideoDecoder || m_spVideoDecoder->IsFinished();
}

void CScreenFade::AdvanceVideo(float dt)
{
    m_videoTime += dt;
    NiTexture* texture = m_spVideoTexture;
    if (m_spVideoDecoder)
        m_spVideoDecoder->Update(m_videoTime, NiDynamicCast(NiDynamicTexture, texture));
}

void CScreenFade::PlayVideo(const char* fileName)
{
    if (!fileName || !fileName[0])
        return;
    std::string path;
    CDataPath::GetBinkPath(fileName, path);
    // Nothing to show without a decoder and a texture: the video ends at once.
    if (!OpenVideo(path.c_str()))
    {
        DebugTrace("video %s: 0 frames shown, not opened", fileName);
        return;
    }
    CGameApp* app = CGameApp::Get();
    // What the video showed, for the debugger output at its end: the frames presented, and why it
    // ended.
    int32_t framesShown = 0;
    const char* ended = "played to its end";
    for (;;)
    {
        AdvanceVideo(0.0f);
        CRenderer* renderer = app ? app->GetRenderer() : nullptr;
        if (renderer)
        {
            if (!renderer->BeginFrame())
            {
                DebugTrace("%s", "pRenderer->BeginFrame() Failed !!");
                renderer->RecoverBeginFrame();
            }
            else
            {
                renderer->SetBackgroundColor(0.0f, 0.0f, 0.0f);
                if (renderer->BeginCamera(app->GetCamera(), 7))
                {
                    DrawBlack(renderer);
                    DrawVideo(renderer);
                    renderer->EndCamera();
                }
                else
                {
                    DebugTrace("%s", "pRenderer->BeginCamera() Failed !!");
                }
                renderer->EndFrame();
                renderer->DisplayFrame();
                ++framesShown;
            }
        }
        if (CAppMode* mode = app ? app->GetMode() : nullptr)
            mode->ProcessWindowMessages();
        if (app && !app->IsRunning())
        {
            ended = "stopped with the program";
            break;
        }
        if (IsVideoFinished())
            break;
        CInputDevice::Get().Update();
        if (CInputDevice::Get().GetKeyBindingState(SCREEN_FADE_SKIP_BINDING) == CInputDevice::KEY_STATE_PRESSED)
        {
            ended = "skipped";
            break;
        }
    }
    CloseVideo();
    DebugTrace("video %s: %d frames shown, %s", fileName, framesShown, ended);
}
