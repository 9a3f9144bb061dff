/*
 * Draws the label as usual, then a bar below the marked bytes in the colour read from the layout.
 * SetFocusRange stores the offsets as given; Draw fits them to the text at paint time, so the
 * range may be set before the text.
 */
#include "client/ui/UIStaticTextLineFocus.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <algorithm>
#include <cstdio>

int UIStaticTextLineFocus::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIStaticText>("UIStaticTextLineFocus", x, y, width, height, parent);
}

void UIStaticTextLineFocus::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIStaticText>(element, "UIStaticTextLineFocus");
    const char* text = own ? ReadXmlText(own, "cursorcolor") : nullptr;
    if (!text)
        return;
    // Alpha, red, green, blue; the values not given stay 255.
    int argb[4] = {255, 255, 255, 255};
    // Text such as "300 -5 20" fills three values, which the clamp then turns into 255, 0 and 20,
    // with blue left at 255.
    std::sscanf(text, "%d %d %d %d", &argb[0], &argb[1], &argb[2], &argb[3]);
    for (int& v : argb)
        v = std::clamp(v, 0, 255);
    m_cursorColor.Set(static_cast<uint8_t>(argb[0]), static_cast<uint8_t>(argb[1]), static_cast<uint8_t>(argb[2]),
                      static_cast<uint8_t>(argb[3]));
}

void UIStaticTextLineFocus::SetFocusRange(int start, int end)
{
    m_focusStart = start;
    m_focusEnd = end;
    Invalidate();
}

void UIStaticTextLineFocus::Draw()
{
    UIStaticText::Draw();
    if (m_focusStart == m_focusEnd)
        return;
    // The offsets come from the caller: measured within the text only.
    const int size = static_cast<int>(m_text.size());
    // The ends may come in either order: 9 and 2 on a five-byte text become 2 and 5.
    const int start = std::clamp(std::min(m_focusStart, m_focusEnd), 0, size);
    const int end = std::clamp(std::max(m_focusStart, m_focusEnd), 0, size);
    const int height = GetTextExtent(m_text.c_str(), size, m_font).cy;
    // Widths of the text before the two ends give the bar's left and right edges.
    RECT bar{GetTextExtent(m_text.c_str(), start, m_font).cx, height, GetTextExtent(m_text.c_str(), end, m_font).cx,
             height + 3};
    FillRect(m_cursorColor.ToARGB(), &bar);
}
