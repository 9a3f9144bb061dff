#pragma once
// The multi-line static text of the game windows that lays its text out as tagged rich text;
// its owners read the laid-out size to fit themselves around it.
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"

#include <string>

class UIStaticTextMultilineNoScrollOptional : public UIStaticTextMultilineNoScroll
{
public:
    UIStaticTextMultilineNoScrollOptional() = default;
    ~UIStaticTextMultilineNoScrollOptional() override = default;

    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    // The text laid out wrapped at the width less the margins; the height follows the lines.
    void SetText(const char* text) override;
    // The text laid out in lines cut only at "/n"; nothing when it is the text already laid out.
    void SetTextNoWrap(const char* text);
    int GetTextHeight() const { return m_richText.GetTotalHeight(); }
    const FlexibleUIString& GetRichText() const { return m_richText; }

private:
    bool Relay(const char* text, bool wrap);

    std::string m_richSource;
    FlexibleUIString m_richText;
};
