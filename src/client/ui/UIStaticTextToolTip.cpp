/*
 * Shows the label's own tooltip text through the UI manager's tooltip window and closes that
 * window when the pointer leaves. SetToolTipText just stores the text; the next hover passes it
 * on.
 */
#include "client/ui/UIStaticTextToolTip.h"

#include "client/ui/core/UIManager.h"

void UIStaticTextToolTip::OnMouseHover(int x, int y)
{
    if (x < 0 || x >= m_width || y < 0 || y >= m_height || m_tooltipText.empty() || !UIManager::IsCreated())
        return;
    // The tooltip is placed against the label's rectangle, so the position within the parent is
    // first taken through GetParentOffset.
    int sx = m_x;
    int sy = m_y;
    GetParentOffset(sx, sy);
    UIManager::Get()->ShowTooltip(m_tooltipText.c_str(), sx, sy, m_width, m_height);
}

void UIStaticTextToolTip::OnMouseLeave()
{
    if (!UIManager::IsCreated())
        return;
    UIManager* manager = UIManager::Get();
    if (manager->IsWindowShowed(UIID_TOOLTIP))
        manager->CloseWindow(UIID_TOOLTIP);
}

int UIStaticTextToolTip::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIStaticTextOptional>("UIStaticTextToolTip", x, y, width, height, parent);
}

void UIStaticTextToolTip::SetToolTipText(const char* text)
{
    const std::string value = text ? text : "";
    if (value != m_tooltipText)
        m_tooltipText = value;
}
