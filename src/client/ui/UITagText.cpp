#include "client/ui/UITagText.h"

int UITagText::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIWallpaper::Create(x, y, width, height, parent);
    m_className = "UITagText";
    return result;
}

void UITagText::SetTagData(const SItemData& item, const std::string& text, const UIFont& font)
{
    m_itemData = item;
    m_text = text;
    m_font = font;
}
