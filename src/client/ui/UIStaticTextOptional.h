#pragma once
// The static text of the game windows that its owners fill with tagged text.
#include "client/ui/core/UIStaticText.h"

class UIStaticTextOptional : public UIStaticText
{
public:
    UIStaticTextOptional() = default;
    ~UIStaticTextOptional() override = default;

    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void SetText(const char* text) { UIStaticText::SetText(text); }
};
