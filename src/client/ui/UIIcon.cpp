/*
 * Draws one picture in a control and shows its text as a tooltip while the pointer hovers. The
 * layout loader sets the picture through SetIconImage, as other callers do, and that turns the
 * toggle on; Draw then reads the toggle to choose between image and wallpaper. Changing the
 * picture or the toggle invalidates the control. A left click is reported on the press, while a
 * right click captures the mouse and ends on the release.
 */
#include "client/ui/UIIcon.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UI_DEFINE_LUA_OBJECT(UIIcon)

int UIIcon::Create(int x, int y, int width, int height, UIWindow* parent)
{
    m_bOwnSurface = true;
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIIcon";
    return result;
}

void UIIcon::Draw()
{
    if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
    // With the toggle off and no wallpaper loaded, the icon image still gets its turn. With the
    // toggle on, no image and a loaded wallpaper, nothing is drawn, so the icon is blank instead
    // of pink.
    const bool wallpaper = m_wallpaper.IsLoaded();
    if (!m_toggle && wallpaper)
        m_wallpaper.Draw(this);
    else if (m_iconImage.IsLoaded())
        m_iconImage.Draw(this, 0, 0, nullptr, true, 0xFFFF00FF);
    else if (!wallpaper)
        FillRect(0xFFFF7777, nullptr);
}

void UIIcon::SetText(const char* text)
{
    m_text = text ? text : "";
}

void UIIcon::SetIconImage(const char* fileName)
{
    m_toggle = true;
    m_iconImage.SetImage(fileName ? fileName : "", false);
    Invalidate();
}

void UIIcon::ClearIconImage()
{
    // The toggle goes on here too, so clearing the image does not bring the wallpaper back;
    // SetToggle(false) does.
    m_toggle = true;
    m_iconImage.Clear();
    Invalidate();
}

void UIIcon::SetToggle(bool toggle)
{
    m_toggle = toggle;
    Invalidate();
}

void UIIcon::OnLButtonDown(int, int)
{
    OnClick();
}

void UIIcon::OnRButtonDown(int, int)
{
    SetCapture();
}

void UIIcon::OnRButtonUp(int x, int y)
{
    EndRightClick(x, y);
}

void UIIcon::OnMouseHover(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_text.empty() || !UIManager::IsCreated())
        return;
    int sx = m_x;
    int sy = m_y;
    GetParentOffset(sx, sy);
    UIManager::Get()->ShowTooltip(m_text.c_str(), sx, sy, m_width, m_height);
}

void UIIcon::OnMouseLeave()
{
    if (UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_TOOLTIP))
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}

void UIIcon::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIIcon");
    if (!own)
        return;
    if (const char* text = ReadXmlText(own, "text"))
        SetText(text);
    if (const char* image = ReadXmlText(own, "imagename"))
        SetIconImage(image);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UIIcon::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIIcon");
    WriteXmlText(&own, "imagename", m_iconImage.GetFileName());
    WriteXmlText(&own, "text", m_text.c_str());
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    element->InsertEndChild(own);
}
