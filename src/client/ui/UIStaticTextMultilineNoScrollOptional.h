#pragma once
// A block of tagged rich text wrapped at the text width, as tall as its text: tooltips, talk
// balloons, notices. UIStaticTextMultilineOptionalDynamicSize also picks its width from the
// text, up to a largest width, and keeps a smallest height.
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"

class UIStaticTextMultilineNoScrollOptional : public UIStaticTextMultilineNoScroll
{
public:
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
    // Wraps at the text width and sets the height to fit (without resizing the surface).
    void SetText(const char* text) override;
    void SetTextNoWrap(const char* text);
    void GetTextOffset(int& x, int& y) const
    {
        x = m_textOffsetX;
        y = m_textOffsetY;
    }
    // The space kept between the control's edges and its text.
    void GetMargins(int& x, int& y) const { GetTextOffset(x, y); }
    int GetTextHeight() const { return m_richText.GetTotalHeight(); }
    int GetTextWidth() const { return m_richText.GetWidest(); }
    int GetLineHeight() const { return m_lineHeight; }
    const FlexibleUIString& GetRichText() const { return m_richText; }

private:
    void SetRichText(const char* text, bool wrap);

    FlexibleUIString m_richText;
};

class UIStaticTextMultilineOptionalDynamicSize : public UIStaticTextMultilineNoScrollOptional
{
public:
    void OnMouseWheel(int x, int y, int delta) override;
    // "minSize" and "maxSize" of the "UIStaticTextMultilineOptionalDynamicSize" element.
    void LoadWindowXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
    void SetText(const char* text) override;

    void SetSizes(int minSize, int maxSize)
    {
        m_minSize = minSize;
        m_maxSize = maxSize;
    }
    int GetMinSize() const { return m_minSize; }
    int GetMaxSize() const { return m_maxSize; }

private:
    int m_minSize = 10;
    int m_maxSize = 10;
};
