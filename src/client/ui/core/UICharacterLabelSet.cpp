#include "client/ui/core/UICharacterLabelSet.h"

#include "client/ui/core/UIWidgetLimits.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

UIControlSet::~UIControlSet()
{
    m_listControl.clear();
}

void UIControlSet::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

void UIControlSet::AddControl(UIWindow* control)
{
    if (!control)
        return;
    m_listControl.push_back(control);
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
        control->Move(m_startX + (k % perRow) * m_columnStep, m_startY + (k / perRow) * m_rowStep);
        ++k;
    }
}

void UIControlSet::LoadClassXml(TiXmlElement* element)
{
    LoadClassXmlBase(element);
    TiXmlElement* own = FindChildElement(element, "UIControlSet");
    if (!own)
        return;
    ReadXmlInt(own, "arrangeType", m_arrangeType);
    ReadXmlInt(own, "intervalWidth", m_startX);
    ReadXmlInt(own, "intervalHeight", m_startY);
    ReadXmlInt(own, "vertical", m_perRow);
    ReadXmlInt(own, "horizon", m_horizon);
    ReadXmlInt(own, "controlWidth", m_columnStep);
    ReadXmlInt(own, "controlHeight", m_rowStep);
    // Layouts are data: places stay inside the layout's bounds.
    UIClampLayoutValue(m_startX, -kUILayoutMaxSize, kUILayoutMaxSize, "intervalWidth");
    UIClampLayoutValue(m_startY, -kUILayoutMaxSize, kUILayoutMaxSize, "intervalHeight");
    UIClampLayoutValue(m_perRow, 0, kUILayoutMaxSize, "vertical");
    UIClampLayoutValue(m_columnStep, -kUILayoutMaxSize, kUILayoutMaxSize, "controlWidth");
    UIClampLayoutValue(m_rowStep, -kUILayoutMaxSize, kUILayoutMaxSize, "controlHeight");
}

void UIControlSet::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIControlSet");
    WriteXmlInt(&own, "arrangeType", m_arrangeType);
    WriteXmlInt(&own, "intervalWidth", m_startX);
    WriteXmlInt(&own, "intervalHeight", m_startY);
    WriteXmlInt(&own, "vertical", m_perRow);
    WriteXmlInt(&own, "horizon", m_horizon);
    WriteXmlInt(&own, "controlWidth", m_columnStep);
    WriteXmlInt(&own, "controlHeight", m_rowStep);
    element->InsertEndChild(own);
}

void UICharacterLabel::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

int UICharacterLabel::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIImageButton::Create(x, y, width, height, parent);
    m_className = ms_className;
    return result;
}
