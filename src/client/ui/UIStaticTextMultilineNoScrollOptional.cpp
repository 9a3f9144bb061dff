#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"

namespace
{
constexpr int32_t kNoScrollOptionalLineHeight = 20;
constexpr int32_t kNoScrollOptionalMargin = 2;
}

int UIStaticTextMultilineNoScrollOptional::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIStaticTextMultilineNoScroll::Create(x, y, width, height, parent);
    SetClassName("UIStaticTextMultilineNoScrollOptional");
    return result;
}

bool UIStaticTextMultilineNoScrollOptional::Relay(const char* text, bool wrap)
{
    const std::string source = text ? text : "";
    if (source == m_richSource)
        return false;
    m_richSource = source;
    m_richText.Clear();
    UIFont font;
    GetFont(font);
    m_richText.Layout(this, source.c_str(), font, wrap ? m_width - 2 * kNoScrollOptionalMargin : 0,
                      kNoScrollOptionalLineHeight, wrap);
    Invalidate();
    return true;
}

void UIStaticTextMultilineNoScrollOptional::SetText(const char* text)
{
    if (!Relay(text, true) || m_richSource.empty())
        return;
    UIFont font;
    GetFont(font);
    m_height =
        m_richText.GetTotalHeight() + 2 * kNoScrollOptionalMargin - (kNoScrollOptionalLineHeight - font.m_height);
}

void UIStaticTextMultilineNoScrollOptional::SetTextNoWrap(const char* text)
{
    Relay(text, false);
}
