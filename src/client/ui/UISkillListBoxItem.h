#pragma once
// A list row whose text is laid out as tagged rich text (colours, fonts, links, pictures).
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIListBoxItem.h"

class UISkillListBoxItem : public UIListBoxItem
{
public:
    void Draw() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIListBoxItem::Create;

    // Laid out again only when the text changes.
    void SetText(const char* text);
    const FlexibleUIString& GetRichText() const { return m_richText; }
    int GetLayoutCount() const { return m_layoutCount; }

private:
    FlexibleUIString m_richText;
    int m_layoutCount = 0;
};
