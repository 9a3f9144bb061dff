#pragma once
// A combo box that draws its current item as tagged rich text and opens the rich-text list.
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIComboBox.h"

class UIComboBoxEx : public UIComboBox
{
public:
    void Draw() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIComboBox::Create;
    const FlexibleUIString& GetRichText() const { return m_richText; }

protected:
    void OpenList() override;

private:
    FlexibleUIString m_richText;
};
