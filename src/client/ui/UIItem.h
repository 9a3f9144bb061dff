#pragma once
// The slot that shows one item or learned skill: a frame picture, the item's icon, its stack
// count in the lower right corner, and two overlay gauges built from the layout's gauge
// template (cool time or low durability, and "disabled"). The slot reports presses, double
// clicks, right clicks, hovers and the start of a drag to its script handlers; it never moves
// items itself.
#include "client/game/ItemData.h"
#include "client/ui/core/UIControl.h"

class UIStaticText;
class UIVertexGage;

class UIItem : public UIControl
{
public:
    static constexpr int32_t ITEM_TYPE_EMPTY = 96;
    static constexpr int32_t ITEM_TYPE_SKILL = 100;

    UIItem();
    ~UIItem() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseWheel(int x, int y, int delta) override;
    // The gauge template ("UIVertexGage" Object under "UIItem") is taken before Create.
    void LoadWindowXml(TiXmlElement* element) override;
    // "UIItem": "imagename1", "imagename2", "imagename3" (the disabled gauge's picture) and
    // the count's "Font".
    UI_DECLARE_LAYOUT(UIControl);

    // A copy of the record; the icon is its image name, the count its stack count (none for a
    // skill or a single item), the cool-time gauge the low-durability warning of equipment.
    void SetItem(const SItemData* item);
    // An empty slot again: enabled, no icon, no count, gauges at 0, item type 96.
    void ResetItem();
    SItemData* GetItemData() { return &m_item; }
    void SetCoolTime(float percent);
    void SetDisableGauge(float percent);
    void SetEnable(bool enable);
    bool IsEnable() const { return m_bEnable; }
    void ShowTooltip();
    // With Shift held over a filled item slot: the item's link goes to the open chat's input
    // (CGameInfo::SetChatLink). False when no link was made.
    bool LinkToChat();
    void CloseTooltip();

    UIStaticText* GetCountText() const { return m_countText; }
    UIVertexGage* GetCoolTimeGage() const { return m_coolTimeGage; }
    UIVertexGage* GetDisableGage() const { return m_disableGage; }
    UIImage& GetFrameImage() { return m_frameImage; }
    UIImage& GetIconImage() { return m_iconImage; }
    const UIFont& GetFont() const { return m_font; }

private:
    static void SetGage(UIVertexGage* gage, float percent);

    SItemData m_item;
    UIImage m_iconImage;
    UIImage m_frameImage;
    UIImage m_secondImage;
    UIStaticText* m_countText = nullptr;
    UIVertexGage* m_coolTimeGage = nullptr;
    UIVertexGage* m_disableGage = nullptr;
    TiXmlElement* m_gageTemplate = nullptr;
    bool m_bRButtonDown = false;
    bool m_bHoverStart = true;
    bool m_bEnable = true;
    UIFont m_font;
};
