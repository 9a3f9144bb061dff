#pragma once
// A drop-down line whose text is laid out and drawn as tagged rich text.
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIComboBoxListItem.h"

class UIComboBoxListItemEx : public UIComboBoxListItem
{
public:
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIComboBoxListItem::Create;
    // Stores the text and lays it out again, without wrapping.
    virtual void SetText(const char* text);
    const FlexibleUIString& GetRichText() const { return m_richText; }

private:
    FlexibleUIString m_richText;
};
