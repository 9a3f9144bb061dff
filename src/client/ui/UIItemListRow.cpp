/*
 * Gives list rows their sizes, child templates and press handling. LoadWindowXml stores the
 * templates in the order of the child table, a derived class consumes them through MakeChild, and
 * SaveXml writes the live children back as GetChildControl hands them out. A press takes the
 * capture, and the release that ends it inside the row runs OnClick if wanted and then tells the
 * parent.
 */
#include "client/ui/UIItemListRow.h"

#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <cstdlib>

namespace
{
constexpr int kItemListRowReleasedMessage = 32;

// "itemWidth" and the like are decimal texts; one that is no number, or a size no layout may
// give, keeps the value.
void ItemListRowReadDecimal(TiXmlElement* element, const char* name, int& value)
{
    if (const char* text = ReadXmlText(element, name))
    {
        char* end = nullptr;
        const long parsed = std::strtol(text, &end, 10);
        // strtol stops at the first character that does not fit a number, so "34px" reads as 34;
        // end equal to text means there was no number at all.
        if (end != text && parsed >= -kUILayoutMaxSize && parsed <= kUILayoutMaxSize)
            value = static_cast<int>(parsed);
    }
}
} // namespace

// The child table is kept by pointer, not copied, so it must outlive the row.
UIItemListRow::UIItemListRow(const char* className, const SItemListRowChild* children, int childCount)
    : m_rowClassName(className),
      m_childSpecs(children),
      m_childCount(childCount),
      m_templates(static_cast<size_t>(childCount), nullptr)
{
    // The children are written by SaveXml itself.
    m_bLayoutChildren = false;
}

UIItemListRow::~UIItemListRow()
{
    // MakeChild nulls the entries it has used, so this frees the ones no child was made from.
    for (TiXmlElement* element : m_templates)
        delete element;
}

UI_DEFINE_LUA_OBJECT(UIItemListRow)

int UIItemListRow::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    return SendUIMessageDroppingClicks<UIControl>(sender, messageId, a, b);
}

void UIItemListRow::OnLButtonDown(int, int)
{
    SetCapture();
}

void UIItemListRow::OnLButtonDblClk(int, int)
{
    SetCapture();
}

void UIItemListRow::OnLButtonUp(int x, int y)
{
    // Without the capture this release does not end a press on the row, so it is neither a click
    // nor reported.
    if (!HasCapture())
        return;
    ReleaseCapture();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    if (m_bClickOnRelease)
        OnClick();
    if (m_parent)
        m_parent->SendUIMessage(this, kItemListRowReleasedMessage, 0, 0);
}

void UIItemListRow::LoadWindowXml(TiXmlElement* element)
{
    LoadControlXml(element);
    TiXmlElement* own = FindChildElement(element, m_rowClassName);
    if (!own)
        return;
    ItemListRowReadDecimal(own, "itemWidth", m_itemWidth);
    ItemListRowReadDecimal(own, "itemHeight", m_itemHeight);
    ItemListRowReadDecimal(own, "textWidth", m_textWidth);
    ItemListRowReadDecimal(own, "textHeight", m_textHeight);
    ReadXmlInt(own, "itemOffset", m_itemOffset);
    for (int i = 0; i < m_childCount; ++i)
        CloneObjectElement(own, m_childSpecs[i].className, m_childSpecs[i].name, m_templates[static_cast<size_t>(i)]);
}

void UIItemListRow::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own(m_rowClassName);
    WriteXmlInts(&own, {{"itemWidth", m_itemWidth},
                        {"itemHeight", m_itemHeight},
                        {"textWidth", m_textWidth},
                        {"textHeight", m_textHeight},
                        {"itemOffset", m_itemOffset}});
    for (int i = 0; i < m_childCount; ++i)
    {
        TiXmlElement* written = nullptr;
        CloneControlXml(GetChildControl(i), written);
        AppendXmlChild(&own, written);
        delete written;
    }
    element->InsertEndChild(own);
}
