/*
 * Builds one looting row from a slot, a name text and a background, and later fills or strips it.
 * Create makes the parts through MakeChild, sized to the row's item width and height;
 * SetLootingItem writes to whichever parts exist, and RemoveParts takes the slot and name away
 * again. The part pointers double as presence flags, so the methods that use the slot or the name
 * test them for null first.
 */
#include "client/ui/UILootingListBoxItem.h"

#include "client/game/ItemData.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"

namespace
{
// The order is shared: the indexes given to MakeChild in Create and the cases of GetChildControl
// must follow it (0 slot, 1 name, 2 background).
constexpr SItemListRowChild kLootingRowChildren[] = {
    {"UIItem", "lootingItem"}, {"UIStaticTextOptional", "itemName"}, {"UIWallpaper", "itemWallpaper"}};
constexpr int kLootingRowTaggedTextType = 26;
} // namespace

UILootingListBoxItem::UILootingListBoxItem() : UIItemListRow("UILootingListBoxItem", kLootingRowChildren, 3)
{}

int UILootingListBoxItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UILootingListBoxItem";
    m_item = MakeChild<UIItem>(0, [this] {
        auto* slot = new UIItem;
        slot->Create(0, 0, m_itemWidth, m_itemHeight, this);
        return slot;
    });
    m_name = MakeChild<UIStaticText>(1, [this] {
        // The tagged text when the factory has it, else its plain base.
        UIControl* made = CreateControlByTypeId(kLootingRowTaggedTextType);
        // The cast gives null both when the factory made nothing and when it made another type;
        // deleting a null pointer does nothing, so one branch covers both cases.
        auto* text = dynamic_cast<UIStaticText*>(made);
        if (!text)
        {
            delete made;
            text = new UIStaticText;
        }
        text->Create(0, 0, m_itemWidth, m_itemHeight, this);
        return text;
    });
    m_background = MakeChild<UIWallpaper>(2, [this] {
        auto* wallpaper = new UIWallpaper;
        wallpaper->Create(0, 0, m_itemWidth, m_itemHeight, this);
        return wallpaper;
    });
    return result;
}

UIWindow* UILootingListBoxItem::GetChildControl(int i) const
{
    switch (i)
    {
    case 0: return m_item;
    case 1: return m_name;
    default: return m_background;
    }
}

void UILootingListBoxItem::SetLootingItem(const SItemData* item, const char* name)
{
    // A null record leaves the slot as it was, while the name below is still replaced.
    if (m_item && item)
        m_item->SetItem(item);
    // The tagged text lays its text out (its SetText hides the plain one).
    if (auto* tagged = dynamic_cast<UIStaticTextOptional*>(m_name))
        tagged->SetText(name);
    else if (m_name)
        m_name->SetText(name);
}

SItemData* UILootingListBoxItem::GetItemData() const
{
    return m_item ? m_item->GetItemData() : nullptr;
}

void UILootingListBoxItem::RemoveParts()
{
    if (m_item)
        RemoveChild(m_item);
    if (m_name)
        RemoveChild(m_name);
    // Clearing the pointers makes GetItemData return null and SetLootingItem skip both parts from
    // here on. The background is kept.
    m_item = nullptr;
    m_name = nullptr;
}

void UILootingListBoxItem::OnRButtonDown(int, int)
{
    OnClick();
}

void UILootingListBoxItem::OnMouseWheel(int x, int y, int delta)
{
    if (m_parent)
        m_parent->OnMouseWheel(x, y, delta);
}
