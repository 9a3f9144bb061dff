#pragma once
// A list row drawn with plain fills for its selected and hovered states (its select and hover
// pictures are not drawn) on a dark blue background; a double click does nothing.
#include "client/ui/core/UIListBoxItem.h"

class UIListBoxItemImageItem : public UIListBoxItem
{
public:
    UIListBoxItemImageItem();

    void Draw() override;
    void OnLButtonDblClk(int, int) override {}
    // The list row's "UIListBoxItem" element and an empty "UIListBoxItemImageItem".
    void SaveXml(TiXmlElement* element) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIListBoxItem::Create;
};
