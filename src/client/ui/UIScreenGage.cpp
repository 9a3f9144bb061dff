/*
 * Ties a control in the window tree to a gauge that is drawn apart from it in screen coordinates.
 * The control registers the address of its gauge with the interface manager when shown and takes
 * it back when hidden or destroyed. Because the gauge does not follow the control by itself, its
 * place is worked out again whenever the frame moves. SetPercent is the one way in for a value,
 * from code, a click or the layout, and keeps the tooltip and the gauge in step.
 */
#include "client/ui/UIScreenGage.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

#include <cmath>
#include <string>

UIScreenGage::~UIScreenGage()
{
    // The manager may still hold the address of the member gauge, so it is removed before that
    // member dies. The manager itself may already be gone at shutdown.
    if (UIManager::IsCreated())
        UIManager::Get()->RemoveScreenGauge(&m_screenGage);
}

UI_DEFINE_LUA_OBJECT(UIScreenGage)

int UIScreenGage::Create(int x, int y, int width, int height, UIWindow* parent)
{
    m_backgroundColor.SetBytes(255, 85, 85, 85);
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIScreenGage";
    int sx = m_x;
    int sy = m_y;
    // m_x and m_y are relative to the parent; adding the parents' offsets gives the screen
    // position the gauge needs.
    GetParentOffset(sx, sy);
    m_screenGage.Create(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(m_width),
                        static_cast<float>(m_height));
    return result;
}

void UIScreenGage::PlaceScreenGage()
{
    int sx = m_x;
    int sy = m_y;
    GetParentOffset(sx, sy);
    m_screenGage.Move(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(m_width),
                      static_cast<float>(m_height));
}

void UIScreenGage::SetPercent(float percent)
{
    // Written as a negated range test because each comparison with NaN is false; testing for below
    // 0 or above 100 would let NaN through.
    if (!(percent >= 0.0f && percent <= 100.0f))
        return;
    m_percent = percent;
    // The fraction is dropped for the display but kept in m_percent: 70.9 gives the tooltip "70"
    // and 70 points.
    const int whole = static_cast<int>(percent);
    m_tooltipText = std::to_string(whole);
    m_screenGage.SetPercent(whole);
}

void UIScreenGage::SetImageName(const char* name)
{
    m_imageName = name ? name : "";
    // The name is checked before it reaches the gauge; a refused one leaves the gauge's present
    // picture alone.
    if (!IsPlainUIFileName(m_imageName))
    {
        if (!m_imageName.empty())
            OsLog(OsLogLevel::Debug, "UIScreenGage: image name outside the data folder refused: %s",
                  m_imageName.c_str());
        return;
    }
    m_screenGage.SetImage(m_imageName.c_str());
}

void UIScreenGage::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
    Invalidate();
}

void UIScreenGage::Draw()
{
    m_wallpaper.DrawOrFill(this, m_backgroundColor.ToARGB());
}

void UIScreenGage::OnLButtonDown(int, int)
{
    SetPercent(m_percent + 0.5f <= 100.0f ? m_percent + 5.0f : 0.0f);
}

void UIScreenGage::OnMouseHover(int x, int y)
{
    // There is no tooltip text until a percent has been accepted.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_tooltipText.empty() || !UIManager::IsCreated())
        return;
    int sx = 0;
    int sy = 0;
    ClientToScreen(sx, sy);
    // The tooltip goes one control height above the control: with its top at screen y 300 and a
    // height of 130, it appears at 170.
    UIManager::Get()->ShowTooltip(m_tooltipText.c_str(), sx, sy - m_height, m_width, m_height);
}

void UIScreenGage::OnMouseLeave()
{
    // The tooltip window is shared through the manager, so it is closed only if it is showing.
    if (UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_TOOLTIP))
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}

void UIScreenGage::OnShowed()
{
    PrintConsole("OnShowed");
    if (UIManager::IsCreated())
        UIManager::Get()->AddScreenGauge(&m_screenGage);
}

void UIScreenGage::OnHided()
{
    PrintConsole("OnHided");
    RunHandler("OnHided");
    if (UIManager::IsCreated())
        UIManager::Get()->RemoveScreenGauge(&m_screenGage);
}

void UIScreenGage::OnFrameMoved()
{
    PlaceScreenGage();
}

void UIScreenGage::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIScreenGage");
    if (!own)
        return;
    if (const char* name = ReadXmlText(own, "imagename"))
        SetImageName(name);
    float percent = 0.0f;
    // A layout percent outside the range is ignored here too, and the earlier value stays.
    if (ReadXmlFloat(own, "dummypercent", percent))
        SetPercent(percent);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
}

void UIScreenGage::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIScreenGage");
    // The layout's percent is a preview only: the written value is always half full.
    WriteXmlFloat(&own, "dummypercent", 50.0f);
    WriteXmlText(&own, "imagename", m_imageName.c_str());
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    element->InsertEndChild(own);
}
