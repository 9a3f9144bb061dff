/*
 * Adds folding, hit testing by surface alpha and a whisper partner's name to the layout frame.
 * SetMinimize stores the fold state and strip height, and CheckHit reads them so that the folded
 * part no longer takes the mouse.
 */
#include "client/ui/UIGameFrame.h"

#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"

namespace
{
constexpr int kGameFrameMinimizeEvent = 2;
} // namespace

UIGameFrame::~UIGameFrame()
{
    // Only a frame that was given a name has an entry to remove.
    if (!m_whisperName.empty() && UIManager::IsCreated())
        UIManager::Get()->RemoveWhisperWindow(m_whisperName.c_str());
}

void UIGameFrame::CreateLuaObject()
{
    // clang-format off
    KASSERT(0==m_luaObject);
    // clang-format on
    SetLuaObject(new UILuaObject(this));
}

int UIGameFrame::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId != UIMSG_WHISPER_NAME)
        return UIXmlFrame::SendUIMessage(sender, messageId, a, b);
    const char* arg1 = reinterpret_cast<const char*>(a);
    KASSERT(arg1);
    // The text is copied, so the sender's buffer need not outlive the call.
    if (arg1)
        m_whisperName = arg1;
    return 0;
}

bool UIGameFrame::CheckHit(int x, int y)
{
    if (!UIXmlFrame::CheckHit(x, y))
        return false;
    // (x, y) come in the parent's coordinates, as the hit test passes them.
    const int fx = x - m_x;
    const int fy = y - m_y;
    if (m_pickCheckByAlpha)
    {
        int sx = 0;
        int sy = 0;
        GetSurfaceOffset(sx, sy);
        UIDeviceManager* device = Device();
        // Without a device or surface the pixel counts as 0, so the alpha test below reports a
        // miss.
        const uint32_t pixel = device && m_surfaceId ? device->GetPixel(m_surfaceId, fx + sx, fy + sy) : 0;
        if ((pixel >> 24) == 0)
            return false;
    }
    // With a strip of 16, a folded frame is hit at fy 15 but not at 16.
    return !(m_minimized && fy >= m_minimizeHeight);
}

int UIGameFrame::Process(float elapsed)
{
    UIXmlFrame::Process(elapsed);
    return 1;
}

void UIGameFrame::SetMinimize(bool minimize, int height)
{
    m_minimized = minimize;
    if (height != 0)
        m_minimizeHeight = height;
    if (minimize)
    {
        // A child is judged by its top edge, so one that starts inside the strip stays visible.
        for (UIWindow* child : m_children)
            if (child->GetY() >= m_minimizeHeight)
                child->SetShow(false);
        if (m_minimizeHeight < m_height && m_surfaceId)
            if (UIDeviceManager* device = Device())
            {
                int sx = 0;
                int sy = 0;
                GetSurfaceOffset(sx, sy);
                // The surface below the strip still holds the unfolded picture and is cleared to
                // 0.
                const RECT band{sx, sy + m_minimizeHeight, sx + m_width, sy + m_height};
                device->FillRect(m_surfaceId, &band, 0);
            }
    }
    else
    {
        for (UIWindow* child : m_children)
            child->SetShow(true);
    }
    // Sent for folding and unfolding alike, even when the state did not change.
    OnEventId(kGameFrameMinimizeEvent);
}
