#pragma once
// A row of the looting list: the item's slot and its name over a background picture.
#include "client/ui/UIItemListRow.h"

struct SItemData;
class UIItem;
class UIStaticText;
class UIWallpaper;

class UILootingListBoxItem : public UIItemListRow
{
public:
    UILootingListBoxItem();

    void OnRButtonDown(int x, int y) override;
    void OnMouseWheel(int x, int y, int delta) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void SetLootingItem(const SItemData* item, const char* name);
    SItemData* GetItemData() const;
    // Removes and destroys the slot and the name.
    void RemoveParts();
    UIItem* GetItem() const { return m_item; }
    UIStaticText* GetNameText() const { return m_name; }
    UIWallpaper* GetBackground() const { return m_background; }

protected:
    UIWindow* GetChildControl(int i) const override;

private:
    UIItem* m_item = nullptr;
    // The tagged one-line text of the layout, or the plain one its class derives from.
    UIStaticText* m_name = nullptr;
    UIWallpaper* m_background = nullptr;
};
