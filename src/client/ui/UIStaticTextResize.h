#pragma once
// A one-line label that cuts its text again whenever its size changes.
#include "client/ui/core/UIStaticText.h"

class UIStaticTextResize : public UIStaticText
{
public:
    int OnResized() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
};
