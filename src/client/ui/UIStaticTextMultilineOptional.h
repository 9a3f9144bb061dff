#pragma once
// A scrolling block of tagged rich text, wrapped at the text width.
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIStaticTextMultiline.h"

class UIStaticTextMultilineOptional : public UIStaticTextMultiline
{
public:
    void Draw() override;
    int OnResized() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
    void UpdateScrollbar() override;
    void SetText(const char* text) override;
    int Scroll(int n) override;

    // Lines the scroll range covers: the rich lines' height in line heights, rounded up, + 1.
    int GetContentLines() const;
    const FlexibleUIString& GetRichText() const { return m_richText; }

private:
    FlexibleUIString m_richText;
};

// The pieces of a multi-line text: cut at every "/n" and every carriage return + line feed.
void SplitRichTextParagraphs(const std::string& text, std::vector<std::string>& pieces);
