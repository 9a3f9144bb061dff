#pragma once
// An item slot: a control that shows one item record.
#include "client/game/ItemData.h"
#include "client/ui/core/UIControl.h"

class UIItem : public UIControl
{
public:
    UIItem() = default;
    ~UIItem() override = default;

    void CreateLuaObject() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void SetItem(const SItemData& item)
    {
        m_item = item;
        Invalidate();
    }
    const SItemData& GetItem() const { return m_item; }

private:
    SItemData m_item;
};
