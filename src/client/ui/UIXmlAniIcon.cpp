/*
 * Plays a sprite-sheet animation as a window that the interface manager updates. A load call
 * copies size, offsets, loop flag and frames from an ani-image record and gives the sheet to the
 * sprite; Create then places the window, registers it for updates and ties the sprite to the
 * window's surface. From then on Process adds up elapsed time and steps through the frames. Load
 * before Create, because Create adds the record's offsets to the position.
 */
#include "client/ui/UIXmlAniIcon.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

UIXmlAniIcon::UIXmlAniIcon()
{
    m_bShow = false;
}

UIXmlAniIcon::~UIXmlAniIcon()
{
    // The manager may already be gone at shutdown; while it lives, it must drop its pointer to
    // this icon.
    if (UIManager::IsCreated())
        UIManager::Get()->RemoveUpdatersOf(this);
}

UI_DEFINE_LUA_OBJECT(UIXmlAniIcon)

int UIXmlAniIcon::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIWindow>(sender, messageId, a, b);
}

int UIXmlAniIcon::Create(int x, int y, int width, int height, UIWindow* parent)
{
    // Both flags are set ahead of the base Create, and m_surfaceId is read after it.
    m_bRenderedTexture = true;
    m_bOwnSurface = true;
    const int result = UIControl::Create(x + m_offsetX, y + m_offsetY, width, height, parent);
    m_className = "UIXmlAniIcon";
    if (UIManager::IsCreated())
        UIManager::Get()->AddUpdater(this);
    if (m_surfaceId && UIDeviceManager::Exists())
        m_sprite.SetGeometry(UIDeviceManager::Get()->GetRenderedElement(m_surfaceId));
    SetIgnoreHitTest(true);
    return result;
}

void UIXmlAniIcon::StartAni()
{
    m_bShow = true;
    m_stopped = 0;
    m_frameIndex = 0;
    m_frameTime = 0.0f;
}

void UIXmlAniIcon::StopAni()
{
    m_bShow = false;
    m_stopped = 1;
    m_frameIndex = 0;
    m_frameTime = 0.0f;
}

// Layouts and scripts name the animation: an unknown one is a debug line, not a box.
bool UIXmlAniIcon::LoadAniByName(const char* name)
{
    const SAniImageInfo* info = CGameInfo::Exists() && name ? CGameInfo::Get()->FindAniImageInfo(name) : nullptr;
    if (!info)
    {
        OsLog(OsLogLevel::Debug, "UIXmlAniIcon %s: no ani image named", GetName());
        OsLogText(OsLogLevel::Debug, name ? name : "(null)");
        return false;
    }
    return LoadAni(*info);
}

bool UIXmlAniIcon::LoadAniById(int32_t typeId)
{
    const SAniImageInfo* info = CGameInfo::Exists() ? CGameInfo::Get()->GetAniImageInfo(typeId) : nullptr;
    if (!info)
    {
        OsLog(OsLogLevel::Debug, "UIXmlAniIcon %s: no ani image of type %d", GetName(), typeId);
        return false;
    }
    return LoadAni(*info);
}

bool UIXmlAniIcon::LoadAni(const SAniImageInfo& info)
{
    m_width = info.width;
    m_height = info.height;
    m_offsetX = info.offsetX;
    m_offsetY = info.offsetY;
    m_loop = info.loof;
    // The name is checked first, so a refused one never reaches SetTexture. Size, offsets and
    // frames are taken over even when the sheet fails; the result reports just the sheet.
    const bool loaded = IsPlainUIFileName(info.imagefilename) &&
                        m_sprite.SetTexture(info.imagefilename.c_str(), info.width, info.height);
    if (!loaded)
        OsLog(OsLogLevel::Debug, "UIXmlAniIcon %s: AniImage load fail.", GetName());
    m_frames.insert(m_frames.end(), info.frames.begin(), info.frames.end());
    return loaded;
}

void UIXmlAniIcon::MoveWithOffset(int x, int y)
{
    Move(x + m_offsetX, y + m_offsetY);
}

int UIXmlAniIcon::Process(float elapsed)
{
    if (!m_bShow || m_stopped || m_frames.empty())
        return 1;
    m_frameTime += elapsed;
    // With an interval of 0.1 and calls of 0.04, the sum reaches 0.12 on the third call and the
    // frame changes. The surplus 0.02 is dropped, and one call advances one frame at the most.
    if (m_frames[static_cast<size_t>(m_frameIndex)].interval > m_frameTime)
        return 1;
    m_frameTime = 0.0f;
    if (++m_frameIndex >= GetFrameCount())
    {
        m_frameIndex = 0;
        // A loop value of 0 ends the animation after its last frame: StopAni hides the icon and
        // rewinds it.
        if (m_loop == 0)
        {
            StopAni();
            return 1;
        }
    }
    const SAniImageFrame& frame = m_frames[static_cast<size_t>(m_frameIndex)];
    // A move of 0,0 means "stay where you are". Other values are passed to Move as they stand,
    // without the record's offsets.
    if (frame.movex != 0 || frame.movey != 0)
        Move(frame.movex, frame.movey);
    m_sprite.SetFrame(frame.index);
    return 1;
}

void UIXmlAniIcon::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    TiXmlElement* own = FindChildElement(element, "UIXmlAniIcon");
    if (!own)
        return;
    if (const char* name = ReadXmlText(own, "aniName"))
        LoadAniByName(name);
    else
        OsLog(OsLogLevel::Debug, "UIXmlAniIcon %s: the layout names no \"aniName\"", GetName());
    int show = 0;
    if (ReadXmlInt(own, "defaultShow", show))
        SetShow(show != 0);
}
