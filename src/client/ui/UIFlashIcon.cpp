/*
 * Draws an icon with a text label over it and blinks it by switching its own visibility. SetFlash
 * registers the icon with the manager, whose updates reach Process, where time is added up until a
 * blink period has passed. Hovering shows a tooltip through the same manager, and leaving closes
 * it.
 */
#include "client/ui/UIFlashIcon.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UIFlashIcon::UIFlashIcon()
{
    // The label is made by Create: a saved icon holds no children.
    m_bLayoutChildren = false;
}

UIFlashIcon::~UIFlashIcon()
{
    // The manager must not keep a pointer to a deleted icon; at shutdown it may already be gone.
    if (UIManager::IsCreated())
        UIManager::Get()->RemoveUpdatersOf(this);
}

UI_DEFINE_LUA_OBJECT(UIFlashIcon)

int UIFlashIcon::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIFlashIcon";
    m_label = new UIStaticText;
    m_label->Create(0, 20, 30, 20, this);
    // The mouse goes through the label, so clicks and hovering on it still reach the icon.
    m_label->SetIgnoreHitTest(true);
    m_label->SetAlignType(2);
    return result;
}

void UIFlashIcon::Draw()
{
    // An own surface keeps its last picture, so it is cleared before drawing.
    if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
    if (m_iconImage.IsLoaded())
        m_iconImage.Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
}

int UIFlashIcon::Process(float elapsed)
{
    if (!m_bFlash)
        return 1;
    m_elapsed += elapsed;
    if (m_blinkPeriod <= m_elapsed)
    {
        // The excess is dropped: with a period of 0.5 and steps of 0.2 the icon switches on the
        // third call, at 0.6, and counts from 0 again. A period of 0 switches on every call.
        m_elapsed = 0.0f;
        SetShow(!IsShowed());
    }
    return 1;
}

void UIFlashIcon::SetLabelText(const char* text)
{
    if (m_label)
        m_label->SetText(text);
}

void UIFlashIcon::SetFlash(bool flash)
{
    const bool changed = flash != m_bFlash;
    m_bFlash = flash;
    if (UIManager::IsCreated())
    {
        if (flash)
            UIManager::Get()->AddUpdater(this);
        else
            UIManager::Get()->RemoveUpdater(this);
    }
    if (changed)
        Invalidate();
}

void UIFlashIcon::OnLButtonDown(int, int)
{
    OnClick();
}

void UIFlashIcon::OnMouseHover(int x, int y)
{
    // Points outside the icon show no tooltip.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || !UIManager::IsCreated())
        return;
    const std::string& text = m_tooltipText.empty() ? m_fallbackTooltipText : m_tooltipText;
    if (text.empty())
        return;
    int sx = 0;
    int sy = 0;
    ClientToScreen(sx, sy);
    // The icon's top left corner is converted to screen coordinates, then raised by one icon
    // height.
    UIManager::Get()->ShowTooltip(text.c_str(), sx, sy - m_height, m_width, m_height);
}

void UIFlashIcon::OnMouseLeave()
{
    if (m_parent)
        m_parent->OnMouseLeave();
    if (UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_TOOLTIP))
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
    Invalidate();
}

void UIFlashIcon::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIFlashIcon");
    if (!own)
        return;
    if (const char* image = ReadXmlText(own, "imagename"))
        m_iconImage.SetImage(image, false);
    // Reset first, so a missing "aniTime" gives 0 and not the member's initial 0.5.
    m_blinkPeriod = 0.0f;
    ReadXmlFloat(own, "aniTime", m_blinkPeriod);
    LoadFontXml(own, m_font, 0);
    // The label exists only after Create, so a font loaded earlier does not reach it.
    if (m_label)
        m_label->SetFont(m_font);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UIFlashIcon::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIFlashIcon");
    WriteXmlText(&own, "imagename", m_iconImage.GetFileName());
    WriteXmlFloat(&own, "aniTime", m_blinkPeriod);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    element->InsertEndChild(own);
}
