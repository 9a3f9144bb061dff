#pragma once
// The end buttons of a scroll bar: auto-repeating image buttons with command id 1 (up) or 2
// (down), drawn as an arrow on grey when they have no image.
#include "client/ui/core/UIImageButton.h"

class UIScrollbarButton : public UIImageButton
{
public:
    UIScrollbarButton();

    void Draw() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIImageButton::Create;

    void SetDirection(bool up);
    bool IsUp() const { return m_bUp; }

private:
    bool m_bUp = true;
};
