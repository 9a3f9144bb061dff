/*
 * Fills the list in two steps: the base class appends a row, then the newest row gets its text
 * again through the rich-text setter. The plain, image and rich-line adds all pass through
 * LayOutLast.
 */
#include "client/ui/UIComboBoxListEx.h"

#include "client/ui/UIComboBoxListItemEx.h"

#include <algorithm>

namespace
{
constexpr int kComboBoxListExFrameType = 110;
} // namespace

UIComboBoxListEx::UIComboBoxListEx()
{
    m_className = "UIComboBoxListEx";
}

UI_DEFINE_LUA_OBJECT(UIComboBoxListEx)

int UIComboBoxListEx::FrameType() const
{
    return kComboBoxListExFrameType;
}

UIComboBoxListItem* UIComboBoxListEx::MakeDefaultRow()
{
    return new UIComboBoxListItemEx;
}

void UIComboBoxListEx::LayOutLast(const char* text)
{
    // Takes the last row, so the base add must have run before. A row of another class fails the
    // cast and keeps just what the base add gave it.
    if (auto* line = dynamic_cast<UIComboBoxListItemEx*>(GetItem(GetItemCount() - 1)))
        line->SetText(text);
}

void UIComboBoxListEx::AddItem(const char* text, int decWidth, int decHeight, const UIColor& selectColor, int offsetX,
                               int offsetY)
{
    UIComboBoxList::AddItem(text, decWidth, decHeight, selectColor, offsetX, offsetY);
    LayOutLast(text);
}

void UIComboBoxListEx::AddImageItem(const char* text, int decWidth, int decHeight, const char* selectImage, int offsetX,
                                    int offsetY)
{
    UIComboBoxList::AddImageItem(text, decWidth, decHeight, selectImage, offsetX, offsetY);
    LayOutLast(text);
}

void UIComboBoxListEx::AddRichLine(const char* text, int decWidth, const UIColor& selectColor, int offsetX, int offsetY)
{
    AddItem(text, decWidth, 0, selectColor, offsetX, offsetY);
}

void UIComboBoxListEx::WriteFrameXml(TiXmlElement* root)
{
    UIComboBoxList::WriteFrameXml(root);
    // Counts whole rows only: a height of 100 with lines of 30 gives 3. The inner max prevents a
    // division by zero, the outer one a negative count.
    m_visibleRows = std::max(0, m_height / std::max(m_lineHeight, 1));
}
