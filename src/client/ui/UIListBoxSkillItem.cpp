/*
 * Shows one skill as an image button, an item slot and a text, all three made in Create from the
 * row's templates or in code. SetSkill then fills them from one record, so it has to come after
 * Create. The slot holds the record that GetItemData returns; presses and releases run through the
 * base row, and wheel turns go on to the parent.
 */
#include "client/ui/UIListBoxSkillItem.h"

#include "client/game/ItemData.h"
#include "client/ui/UIIndexImageButton.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIStaticTextMultilineNoScroll.h"
#include "client/util/Assert.h"

#include <string>

namespace
{
// Template order: the text, the image button, the slot.
constexpr SItemListRowChild kSkillRowChildren[] = {
    {"UIStaticTextMultilineNoScrollOptional", "text"}, {"UIIndexImageButton", "image"}, {"UIItem", "item"}};
constexpr int kSkillRowTaggedTextType = 41;
} // namespace

UIListBoxSkillItem::UIListBoxSkillItem() : UIItemListRow("UIListBoxSkillItem", kSkillRowChildren, 3)
{
    // A release inside the row is only reported to the parent; OnClick does not run.
    m_bClickOnRelease = false;
}

int UIListBoxSkillItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIListBoxSkillItem";
    // The first argument is the place in kSkillRowChildren, not the order of creation: button 1,
    // slot 2, text 0.
    m_imageButton = MakeChild<UIIndexImageButton>(1, [this] {
        auto* button = new UIIndexImageButton;
        button->Create(0, 0, m_itemWidth, m_itemHeight, this);
        return button;
    });
    m_item = MakeChild<UIItem>(2, [this] {
        auto* slot = new UIItem;
        slot->Create(0, 0, m_itemWidth, m_itemHeight, this);
        return slot;
    });
    m_text = MakeChild<UIStaticTextMultilineNoScroll>(0, [this] {
        // The tagged text when the factory has it, else its plain base.
        UIControl* made = CreateControlByTypeId(kSkillRowTaggedTextType);
        auto* text = dynamic_cast<UIStaticTextMultilineNoScroll*>(made);
        if (!text)
        {
            // Here made is either null or a control of another type that has no parent yet, so it
            // is deleted by hand.
            delete made;
            text = new UIStaticTextMultilineNoScroll;
        }
        // With the default sizes the text starts at 34 + 3 = 37, just right of the slot.
        text->Create(m_itemWidth + m_itemOffset, 0, m_textWidth, m_textHeight, this);
        return text;
    });
    return result;
}

UIWindow* UIListBoxSkillItem::GetChildControl(int i) const
{
    // Written in the order image button, slot, text.
    switch (i)
    {
    case 0: return m_imageButton;
    case 1: return m_item;
    default: return m_text;
    }
}

void UIListBoxSkillItem::SetSkill(const SItemData* skill, int index)
{
    KASSERT(m_item);
    KASSERT(m_text);
    KASSERT(m_imageButton);
    if (!skill)
        return;
    if (m_item)
        m_item->SetItem(skill);
    // The tagged text lays its text out (its SetText hides the plain one).
    if (auto* tagged = dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(m_text))
        tagged->SetText(skill->name.c_str());
    else if (m_text)
        m_text->SetText(skill->name.c_str());
    if (m_imageButton)
    {
        m_imageButton->SetIndex(index);
        m_imageButton->SetName(std::to_string(index).c_str());
    }
    if (m_parent)
        m_parent->Invalidate();
}

SItemData* UIListBoxSkillItem::GetItemData() const
{
    return m_item ? m_item->GetItemData() : nullptr;
}

void UIListBoxSkillItem::OnMouseWheel(int x, int y, int delta)
{
    // Row coordinates become the parent's: in a row at y 68, a wheel turn at y 10 is passed on as
    // 78.
    if (m_parent)
        m_parent->OnMouseWheel(x + m_x, y + m_y, delta);
}
