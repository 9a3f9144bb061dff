/*
 * Shows one item in a slot: frame, icon, count text and two gauges, with clicks, drags, tooltips
 * and chat links. SetItem and ResetItem replace the slot's record, and the mouse handlers read it
 * to decide what to do. The gauges are built in Create from a template that LoadWindowXml must
 * already have cloned; LoadClassXml then adjusts the children Create made. A slot without a
 * template works without gauges, as their users test for null. Mouse capture ties the handlers
 * together: a press takes it, and leaving the slot while it is held starts a drag.
 */
#include "client/ui/UIItem.h"

#include "client/game/GameInfo.h"
#include "client/input/InputFrameState.h"
#include "client/net/GameProxy.h"
#include "client/ui/UIVertexGage.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <string>

namespace
{
constexpr uint32_t kUIItemColorKey = 0xFFFF00FF;
constexpr int32_t kUIItemEquipmentCategory = 20;
constexpr int32_t kUIItemSkillSound = 6;
constexpr int32_t kUIItemSound = 7;

// The chat input a Shift-picked link goes into, when the chat window is open.
UIWindow* UIItemChatInput()
{
    // Null when there is no manager, no chat window or no such input; LinkToChat then treats the
    // press as an ordinary click.
    UIWindow* chat = UIManager::IsCreated() ? UIManager::Get()->GetWindow(UIID_CHAT) : nullptr;
    return chat ? chat->FindControl("UISingleLineEditControlSupportedTag", "line") : nullptr;
}
} // namespace

UIItem::UIItem()
{
    m_item.itemType = ITEM_TYPE_EMPTY;
    m_font.m_height = 16;
    m_font.m_faceName = "Morvath2002L";
    m_font.m_weight = 400;
    // The count text and the gauges are made by Create: a saved slot holds none of them.
    m_bLayoutChildren = false;
}

UIItem::~UIItem()
{
    // The template is this slot's own clone, kept after Create so that SaveXml can write it back.
    delete m_gageTemplate;
}

UI_DEFINE_LUA_OBJECT(UIItem)

int UIItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIItem";
    if (m_gageTemplate)
    {
        // Both gauges come from the same template and start empty and hidden. The cast gives null
        // if the template makes some other control.
        for (UIVertexGage** gage : {&m_coolTimeGage, &m_disableGage})
        {
            *gage = dynamic_cast<UIVertexGage*>(CreateControlFromXml(this, m_gageTemplate));
            if (!*gage)
                continue;
            (*gage)->SetPercent(0.0f);
            (*gage)->SetShow(false);
        }
    }
    m_countText = new UIStaticText;
    m_countText->Create(0, 16, 30, 30, this);
    m_countText->SetIgnoreHitTest(true);
    m_countText->SetAlignType(0);
    m_countText->SetFont(m_font);
    return result;
}

void UIItem::SetItem(const SItemData* tempItem)
{
    KASSERT(tempItem);
    if (!tempItem)
        return;
    m_item = *tempItem;
    m_iconImage.SetImage(m_item.imageName.c_str(), false);
    float coolTime = 0.0f;
    // Worn equipment borrows the cool time gauge as a warning, either full or empty. The division
    // comes first and drops the part below a hundred: a maximum of 250 gives 2 * 20 = 40, so
    // durability 39 fills the gauge and 40 clears it.
    if (GetItemCategory(m_item.itemType) == kUIItemEquipmentCategory && m_item.maxDurability != 0)
    {
        const int32_t limit = (m_item.maxDurability / 100) * 20;
        coolTime = limit > m_item.durability ? 100.0f : 0.0f;
    }
    // Runs for each item, so a cool time still showing is overwritten; a caller that wants one
    // sets it after SetItem.
    SetCoolTime(coolTime);
    if (m_countText)
    {
        // A single item shows no number, and a skill none whatever its count.
        const bool noCount = m_item.itemType == ITEM_TYPE_SKILL || m_item.count <= 1;
        m_countText->SetText(noCount ? "" : std::to_string(m_item.count).c_str());
    }
    Invalidate();
}

void UIItem::ResetItem()
{
    // Set directly, with the gauge emptied below, because SetEnable does nothing when the slot is
    // already enabled and would leave a value from SetDisableGauge standing.
    m_bEnable = true;
    // The record goes back to an empty slot, so a hover over a reset slot finds nothing.
    m_item.itemType = ITEM_TYPE_EMPTY;
    m_iconImage.SetImage("", false);
    SetGage(m_coolTimeGage, 0.0f);
    SetGage(m_disableGage, 0.0f);
    if (m_countText)
        m_countText->SetText("");
}

void UIItem::SetGage(UIVertexGage* gage, float percent)
{
    // A gauge is shown exactly while its percentage is above zero.
    if (!gage)
        return;
    gage->SetPercent(percent);
    if (percent > 0.0f)
    {
        if (!gage->IsShowed())
            gage->SetShow(true);
    }
    else
        gage->SetShow(false);
}

void UIItem::SetCoolTime(float percent)
{
    SetGage(m_coolTimeGage, percent);
}

void UIItem::SetDisableGauge(float percent)
{
    SetGage(m_disableGage, percent);
}

void UIItem::SetEnable(bool enable)
{
    // An unchanged state leaves the gauge alone: after SetDisableGauge(40) on an enabled slot,
    // SetEnable(true) keeps the 40.
    if (enable == m_bEnable)
        return;
    m_bEnable = enable;
    if (!m_disableGage)
        return;
    m_disableGage->SetPercent(enable ? 0.0f : 100.0f);
    m_disableGage->SetShow(!enable);
}

void UIItem::Draw()
{
    if (m_bOwnSurface)
        FillRect(0x00000000, nullptr);
    // The frame goes first so that the icon lies over it; the count and the gauges are child
    // controls.
    if (m_frameImage.IsLoaded())
        m_frameImage.Draw(this, 0, 0, nullptr, true, kUIItemColorKey);
    if (m_iconImage.IsLoaded())
        m_iconImage.Draw(this, 0, 0, nullptr, true, kUIItemColorKey);
}

bool UIItem::LinkToChat()
{
    // False means that no link was made and the press goes on as a click. Empty slots, skills and
    // items without a positive type id cannot be linked.
    if (m_item.itemType == ITEM_TYPE_EMPTY || m_item.itemType == ITEM_TYPE_SKILL || m_item.typeId <= 0 ||
        !CGameInfo::Exists() || !ReadInputFrameState().shift)
        return false;
    auto* input = dynamic_cast<UIEditControl*>(UIItemChatInput());
    if (!input)
        return false;
    // The link is drawn as a link recalled from the input's history is: the input's font in the
    // link colour, the item's name in brackets.
    SItemData link = m_item;
    // The kind is set on a copy, so the slot's own record stays as SetItem left it. The font below
    // is a copy too, since MakeLinkText receives it along with the text to work on.
    link.linkKind = FLEX_ITEM;
    UIFont font = input->GetFont();
    std::string text;
    FlexibleUIString::MakeLinkText(FLEX_ITEM, link.typeId, text, font);
    CGameInfo::Get()->SetChatLink(link, text.c_str(), font);
    return true;
}

void UIItem::OnLButtonDown(int x, int y)
{
    // Shift-clicking a filled slot puts its item's link into the chat input, and nothing else.
    if (x >= 0 && y >= 0 && x < m_width && y < m_height && LinkToChat())
        return;
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        OnClick();
    if (m_iconImage.IsLoaded() && UIManager::IsCreated())
        UIManager::Get()->PlaySound(m_item.itemType == ITEM_TYPE_SKILL ? kUIItemSkillSound : kUIItemSound);
    CloseTooltip();
    // Holding the capture lets OnMouseMove see the pointer leave the slot. A press that made a
    // link returned earlier, so it cannot start a drag.
    SetCapture();
    Invalidate();
}

void UIItem::OnLButtonUp(int, int)
{
    m_bRButtonDown = false;
    if (HasCapture())
        ReleaseCapture();
    Invalidate();
}

void UIItem::OnLButtonDblClk(int, int)
{
    CloseTooltip();
    OnDoubleClick();
}

void UIItem::OnRButtonDown(int x, int y)
{
    UIControl::OnRButtonDown(x, y);
    m_bRButtonDown = true;
    CloseTooltip();
}

void UIItem::OnRButtonUp(int x, int y)
{
    UIControl::OnRButtonUp(x, y);
    m_bRButtonDown = false;
    OnRClick();
}

void UIItem::OnMouseMove(int x, int y)
{
    const bool inside = x >= 0 && y >= 0 && x < m_width && y < m_height;
    // A drag starts when the pointer crosses the edge, not after some distance: in a slot 32 wide,
    // x 31 is inside and x 32 starts it. Releasing the capture keeps further moves of the same
    // press from starting it again.
    if (HasCapture() && !inside)
    {
        OnDragStart();
        ReleaseCapture();
    }
    Invalidate();
}

void UIItem::OnMouseHover(int x, int y)
{
    const bool inside = x >= 0 && y >= 0 && x < m_width && y < m_height;
    if (inside && !m_bRButtonDown)
    {
        ShowTooltip();
        // OnEvent runs once for each stay over the slot, although hovers may repeat; OnMouseLeave
        // arms it again. The tooltip is requested on each hover unless the right button is down.
        if (m_bHoverStart)
        {
            OnEvent();
            m_bHoverStart = false;
        }
    }
    else
        CloseTooltip();
    Invalidate();
}

void UIItem::OnMouseLeave()
{
    m_bRButtonDown = false;
    m_bHoverStart = true;
    if (m_parent)
        m_parent->OnMouseLeave();
    CloseTooltip();
    Invalidate();
}

void UIItem::OnMouseWheel(int x, int y, int delta)
{
    if (m_parent)
        m_parent->OnMouseWheel(x, y, delta);
}

void UIItem::ShowTooltip()
{
    if (m_item.itemType == ITEM_TYPE_EMPTY)
        return;
    int x = m_x;
    int y = m_y;
    GetParentOffset(x, y);
    GameProxyShowItemTooltip(m_item, x, y, m_width, m_height);
}

void UIItem::CloseTooltip()
{
    // The tooltip is one window shared by id, so this closes it whichever control opened it.
    if (UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_TOOLTIP))
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}

void UIItem::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    // Only the template is taken here, because Create needs it to build the gauges; pictures and
    // font follow in LoadClassXml.
    if (TiXmlElement* own = FindChildElement(element, "UIItem"))
        CloneObjectElementByClass(own, "UIVertexGage", m_gageTemplate);
}

void UIItem::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIItem");
    if (!own)
        return;
    const char* frame = ReadXmlText(own, "imagename1");
    m_frameImage.SetImage(frame ? frame : "button1.bmp", false);
    const char* second = ReadXmlText(own, "imagename2");
    m_secondImage.SetImage(second ? second : "button2.bmp", false);
    // Needs the gauge Create made; without the attribute the gauge keeps the template's picture.
    if (const char* disabled = ReadXmlText(own, "imagename3"); disabled && m_disableGage)
        m_disableGage->SetImageName(disabled);
    // Both attributes are read into a throwaway variable and have no effect on the slot.
    int ignored = 0;
    ReadXmlInt(own, "icontype", ignored);
    ReadXmlInt(own, "aligntype", ignored);
    LoadFontXml(own, m_font, 0);
    // Replaces the template that SaveXml writes; gauges already built are not rebuilt from it.
    CloneObjectElementByClass(own, "UIVertexGage", m_gageTemplate);
    if (m_countText)
    {
        // A slot loaded from a layout moves its count from Create's place at (0, 16) to (2, 20)
        // and changes its alignment; a slot made in code keeps Create's values.
        m_countText->SetRect(2, 20, 28, 14);
        m_countText->SetFont(m_font);
        m_countText->SetAlignType(2);
    }
}

void UIItem::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIItem");
    WriteXmlText(&own, "imagename1", m_frameImage.GetFileName());
    WriteXmlText(&own, "imagename2", m_secondImage.GetFileName());
    // The gauge template and the disabled gauge's picture are written too, so that a saved slot
    // reads back with its gauges.
    if (m_disableGage && !m_disableGage->GetImageName().empty())
        WriteXmlText(&own, "imagename3", m_disableGage->GetImageName().c_str());
    SaveFontXml(&own, m_font);
    AppendXmlChild(&own, m_gageTemplate);
    element->InsertEndChild(own);
}
