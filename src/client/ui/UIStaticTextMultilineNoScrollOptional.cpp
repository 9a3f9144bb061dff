#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"

namespace
{
constexpr int32_t kNoScrollOptionalLineHeight = 20;
}

int UIStaticTextMultilineNoScrollOptional::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIStaticTextMultilineNoScroll::Create(x, y, width, height, parent);
    SetClassName("UIStaticTextMultilineNoScrollOptional");
    return result;
}

void UIStaticTextMultilineNoScrollOptional::SetTextNoWrap(const char* text)
{
    const std::string source = text ? text : "";
    if (source == m_richSource)
        return;
    m_richSource = source;
    m_richText.Clear();
    UIFont font;
    GetFont(font);
    m_richText.LayoutNoWrap(this, source.c_str(), font, kNoScrollOptionalLineHeight);
    Invalidate();
}
