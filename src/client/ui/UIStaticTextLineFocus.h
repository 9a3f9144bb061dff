#pragma once
// A one-line label that can underline a range of its text (the part of an input-method
// composition being converted): a bar three pixels high under the range's bytes.
#include "client/ui/core/UIStaticText.h"

class UIStaticTextLineFocus : public UIStaticText
{
public:
    // Named as its own class, so a layout saved again makes this control again.
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
    void LoadWindowXml(TiXmlElement* element) override;
    void Draw() override;

    // Byte offsets into the text; an empty range draws no bar.
    void SetFocusRange(int start, int end);
    int GetFocusStart() const { return m_focusStart; }
    int GetFocusEnd() const { return m_focusEnd; }
    const UIColor& GetCursorColor() const { return m_cursorColor; }

private:
    UIColor m_cursorColor;
    int m_focusStart = 0;
    int m_focusEnd = 0;
};
