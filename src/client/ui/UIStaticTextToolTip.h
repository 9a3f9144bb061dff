#pragma once
// A rich one-line label that shows a tooltip text of its own while the pointer rests on it.
#include "client/ui/UIStaticTextOptional.h"

#include <string>

class UIStaticTextToolTip : public UIStaticTextOptional
{
public:
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void SetToolTipText(const char* text);
    const std::string& GetToolTipText() const { return m_tooltipText; }

private:
    std::string m_tooltipText;
};
