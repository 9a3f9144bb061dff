/*
 * Lays out child controls in rows and builds on that a list of character labels identified by two
 * keys. The control set keeps pointers in the order of adding and places them anew on each
 * addition. The label set clones a template from its layout, makes a label from it the first time
 * a key pair appears, and from then on finds and refills that label. A separate highlight window
 * is moved to the selected label.
 */
#include "client/ui/core/UICharacterLabelSet.h"

#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWidgetLimits.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <cstring>
#include <string>
#include <tinyxml.h>

UIControlSet::~UIControlSet()
{
    // Only the pointers are dropped; the set does not delete the controls through this list.
    m_listControl.clear();
}

UI_DEFINE_LUA_OBJECT(UIControlSet)

void UIControlSet::AddControl(UIWindow* control)
{
    if (!control)
        return;
    m_listControl.push_back(control);
    // The counter must match the list size, which Arrange asserts, so both change together.
    ++m_totalControl;
    Arrange();
}

void UIControlSet::Arrange()
{
    KASSERT(m_totalControl == (int)m_listControl.size());
    if (m_arrangeType != 0)
        return;
    // A row holds at least one control (a layout's 0 makes one column).
    const int32_t perRow = m_perRow > 0 ? m_perRow : 1;
    int32_t k = 0;
    for (UIWindow* control : m_listControl)
    {
        // Controls fill a row from the start point, then begin the next. With 3 per row, a start
        // of 10 and a column step of 50, the fifth control (k = 4) lands in column 1 of row 1, at
        // x = 60.
        control->Move(m_startX + (k % perRow) * m_columnStep, m_startY + (k / perRow) * m_rowStep);
        ++k;
    }
}

void UIControlSet::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIControlSet");
    if (!own)
        return;
    // The attribute names differ from their use: the "interval" pair is the start point,
    // "vertical" is the number per row, and the "control" pair is the step from one control to the
    // next. "horizon" plays no part in Arrange.
    ReadXmlInts(own, {{"arrangeType", &m_arrangeType},
                      {"intervalWidth", &m_startX},
                      {"intervalHeight", &m_startY},
                      {"vertical", &m_perRow},
                      {"horizon", &m_horizon},
                      {"controlWidth", &m_columnStep},
                      {"controlHeight", &m_rowStep}});
    // Layouts are data: places stay inside the layout's bounds.
    UIClampLayoutValue(m_startX, -kUILayoutMaxSize, kUILayoutMaxSize, "intervalWidth");
    UIClampLayoutValue(m_startY, -kUILayoutMaxSize, kUILayoutMaxSize, "intervalHeight");
    UIClampLayoutValue(m_perRow, 0, kUILayoutMaxSize, "vertical");
    // Negative steps are allowed, so a layout can run leftwards or upwards.
    UIClampLayoutValue(m_columnStep, -kUILayoutMaxSize, kUILayoutMaxSize, "controlWidth");
    UIClampLayoutValue(m_rowStep, -kUILayoutMaxSize, kUILayoutMaxSize, "controlHeight");
}

void UIControlSet::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIControlSet");
    WriteXmlInts(&own, {{"arrangeType", m_arrangeType},
                        {"intervalWidth", m_startX},
                        {"intervalHeight", m_startY},
                        {"vertical", m_perRow},
                        {"horizon", m_horizon},
                        {"controlWidth", m_columnStep},
                        {"controlHeight", m_rowStep}});
    element->InsertEndChild(own);
}

UI_DEFINE_LUA_OBJECT(UICharacterLabel)

int UICharacterLabel::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIImageButton::Create(x, y, width, height, parent);
    // Set after the base call so that this name stands whatever the base stored; AddOrUpdateLabel
    // asserts on it.
    m_className = ms_className;
    return result;
}

// Stores the keys that FindLabel searches by, then fills the child controls found by class and
// name. A child that is missing or of another type is passed over, so a template may leave some
// out. Level 12 shows as "Lv12".
void UICharacterLabel::SetLabel(int32_t key1, int32_t key2, const char* name, const char* classPicture, int32_t level)
{
    SetKeys(key1, key2);
    if (auto* levelText = dynamic_cast<UIStaticText*>(FindControl("UIStaticText", "level")))
        levelText->SetText(("Lv" + std::to_string(level)).c_str());
    if (auto* nameText = dynamic_cast<UIStaticText*>(FindControl("UIStaticText", "characterName")))
        nameText->SetText(name ? name : "");
    if (auto* picture = dynamic_cast<UIWallpaper*>(FindControl("UIWallpaper", "class")))
        picture->SetWallpaper(classPicture ? classPicture : "", 0, 0, true);
}

UICharacterLabelSet::~UICharacterLabelSet()
{
    // The template is a clone owned by the set; the highlight is a child window and is not deleted
    // here.
    delete m_labelTemplate;
    m_labelTemplate = nullptr;
}

void UICharacterLabelSet::CreateLuaObject()
{
    KASSERT(0 == m_luaObject);
    SetLuaObject(new UILuaObject(this));
}

int UICharacterLabelSet::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    UIWindow::SendUIMessage(sender, messageId, a, b);
    return 0;
}

void UICharacterLabelSet::LoadWindowXml(TiXmlElement* element)
{
    UIControlSet::LoadWindowXml(element);
    m_className = ms_className;
}

void UICharacterLabelSet::LoadClassXml(TiXmlElement* element)
{
    UIControlSet::LoadClassXml(element);
    TiXmlElement* own = FindChildElement(element, ms_className);
    // The base section has been read by now; without the set's own section, an earlier template
    // and highlight stay in place.
    if (!own)
        return;
    if (TiXmlElement* label = own->FirstChildElement("ControlObject"))
    {
        // A repeated load frees the old clone first. The new one is cloned because the source
        // element belongs to the layout document.
        delete m_labelTemplate;
        m_labelTemplate = static_cast<TiXmlElement*>(label->Clone());
    }
    if (TiXmlElement* highlight = own->FirstChildElement("UIWallpaper"))
    {
        // Without this a second load would leave the earlier highlight behind as an extra child.
        if (m_highlight)
            RemoveChild(m_highlight);
        m_highlight = CreateControlFromXml(this, highlight);
        if (m_highlight)
        {
            // Written back inside the set's own element, not as a child of its own.
            m_highlight->SetNotSaved(true);
            m_highlight->SetShow(false);
        }
    }
}

void UICharacterLabelSet::SaveXml(TiXmlElement* element)
{
    UIControlSet::SaveXml(element);
    TiXmlElement own(ms_className);
    if (m_labelTemplate)
        own.InsertEndChild(*m_labelTemplate);
    if (m_highlight)
    {
        TiXmlElement highlight("UIWallpaper");
        // The highlight writes itself into a "UIWallpaper" element, the name LoadClassXml looks
        // for.
        m_highlight->SaveXml(&highlight);
        own.InsertEndChild(highlight);
    }
    element->InsertEndChild(own);
}

UICharacterLabel* UICharacterLabelSet::FindLabel(int32_t key1, int32_t key2) const
{
    for (UIWindow* control : m_listControl)
    {
        auto* label = dynamic_cast<UICharacterLabel*>(control);
        // Both keys have to match; controls that are not character labels are skipped.
        if (label && label->GetKey1() == key1 && label->GetKey2() == key2)
            return label;
    }
    return nullptr;
}

void UICharacterLabelSet::AddOrUpdateLabel(int32_t key1, int32_t key2, const char* name, const char* classPicture,
                                           int32_t level)
{
    // Labels can be made only from a template, so until a layout has supplied one the call does
    // nothing.
    if (!m_labelTemplate)
        return;
    UICharacterLabel* label = FindLabel(key1, key2);
    if (!label)
    {
        UIWindow* made = CreateControlFromXml(this, m_labelTemplate);
        label = dynamic_cast<UICharacterLabel*>(made);
        KASSERT(label && std::strcmp(label->GetClassName(), UICharacterLabel::ms_className) == 0);
        if (!label)
        {
            // The template may describe another kind of control. It has already become a child by
            // then, so it is removed again.
            if (made)
                RemoveChild(made);
            return;
        }
        // Labels come from run-time data and are left out of the saved layout, which holds the
        // template instead.
        label->SetNotSaved(true);
        AddControl(label);
    }
    // Runs for new and found labels alike; a new one gets its keys here, without which the next
    // call would not find it.
    label->SetLabel(key1, key2, name, classPicture, level);
    label->Invalidate();
}

void UICharacterLabelSet::SelectLabel(int32_t key1, int32_t key2)
{
    // With no highlight or an unknown key pair, the earlier selection stays.
    UICharacterLabel* label = m_highlight ? FindLabel(key1, key2) : nullptr;
    if (!label)
        return;
    m_selectedKey1 = key1;
    m_selectedKey2 = key2;
    // The highlight starts a little above and to the left of the label: for one at (60, 40) it
    // moves to (50, 35).
    m_highlight->Move(label->GetX() - 10, label->GetY() - 5);
    Invalidate();
}
