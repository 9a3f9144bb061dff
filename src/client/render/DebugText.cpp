// The renderer's statistics pair and its reusable debug line, drawn in screen space on the debug
// font; without the font they are not made and these do nothing.
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/world/GameWorldRoom.h"
#include "engine/main/Ni2DString.h"
#include "platform/os/Time.h"

#include <cmath>

namespace
{
// The statistics clock: the time of the last update (0: none yet) and the calls since.
uint32_t g_infoTextLastUpdate = 0;
bool g_infoTextStarted = false;
uint32_t g_infoTextCalls = 0;
constexpr float DEBUG_TEXT_PI = 3.14159265f;
} // namespace

void CRenderer::UpdateInfoTexts(const NiPoint3& position, float heading, const void* room)
{
    const uint32_t now = timeGetTime();
    ++g_infoTextCalls;
    if (!g_infoTextStarted)
    {
        g_infoTextStarted = true;
        g_infoTextLastUpdate = now;
        return;
    }
    const uint32_t elapsed = now - g_infoTextLastUpdate;
    if (elapsed <= 500)
        return;
    const float fps = static_cast<float>(g_infoTextCalls) * 1000.0f / static_cast<float>(elapsed);
    const float degrees = std::fmod(heading * 180.0f / DEBUG_TEXT_PI, 360.0f);
    const float radians = std::fmod(heading, 2.0f * DEBUG_TEXT_PI);
    const NiPoint3 camera = m_pCurCamera ? m_pCurCamera->GetPosition() : NiPoint3(0.0f, 0.0f, 0.0f);
    // Identities only: the current room given and the game world's current portal.
    const int roomId = static_cast<int>(reinterpret_cast<uintptr_t>(room));
    const int portalId = static_cast<int>(reinterpret_cast<uintptr_t>(g_pCurrentPortal));
    if (m_spInfoText)
        m_spInfoText->SetTextFormatted(" pos(%.2f %.2f %.2f) deg(%.2f) radian(%.2f)\n campos(%.2f %.2f %.2f) room(%d) "
                                       "potal(%d) \n%.1f FPS",
                                       position.x, position.y, position.z, degrees, radians, camera.x, camera.y,
                                       camera.z, roomId, portalId, fps);
    if (m_spInfoText2)
        m_spInfoText2->SetTextFormatted("%.1f FPS pos(%.2f %.2f %.2f)\n deg(%.2f) radian(%.2f) campos(%.2f %.2f %.2f) "
                                        "room(%d) potal(%d)",
                                        fps, position.x, position.y, position.z, degrees, radians, camera.x, camera.y,
                                        camera.z, roomId, portalId);
    g_infoTextLastUpdate = now;
    g_infoTextCalls = 0;
}

void CRenderer::DrawInfoTexts()
{
    if (!m_pkRenderer || !m_spInfoText || !m_spInfoText2)
        return;
    m_pkRenderer->SetScreenSpaceCameraData();
    m_spInfoText->Draw(m_pkRenderer);
    m_spInfoText2->Draw(m_pkRenderer);
}

void CRenderer::DrawDebugText(SDebugText text)
{
    if (!m_pkRenderer || !m_spDebugText)
        return;
    m_pkRenderer->SetScreenSpaceCameraData();
    short x = 0;
    short y = 0;
    m_spDebugText->GetPosition(x, y);
    const short wantedY = static_cast<short>(text.line * 10);
    // The text rebuilds its geometry only when the position really changes.
    if (x != text.x || y != wantedY)
        m_spDebugText->SetPosition(text.x, wantedY);
    m_spDebugText->SetColor(text.color);
    m_spDebugText->SetText(text.text ? text.text : "");
    m_spDebugText->Draw(m_pkRenderer);
}

const char* CRenderer::GetInfoText() const
{
    return m_spInfoText ? m_spInfoText->GetText() : nullptr;
}

const char* CRenderer::GetInfoText2() const
{
    return m_spInfoText2 ? m_spInfoText2->GetText() : nullptr;
}
