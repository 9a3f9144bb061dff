/*
 * Drives a combo box built from an optional image button and an optional caption, while the
 * drop-down list itself belongs to the UIManager. A click message toggles the list: ToggleList
 * works out its place and size and sends the manager a request. The choice comes back as
 * UIMSG_COMBO_CHOICE, which updates the selection and caption and then runs OnClick. The manager
 * remembers one owner box, so opening a list here closes another box's.
 */
#include "client/ui/UIComboBoxButton.h"

#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>

UIComboBoxButton::UIComboBoxButton()
{
    // Alpha comes first, as in LoadClassXml, so the default highlight is opaque blue.
    m_selectColor.SetBytes(255, 0, 0, 255);
    // The two children come from this box's own element: a saved box holds none of them.
    m_bLayoutChildren = false;
}

UI_DEFINE_LUA_OBJECT(UIComboBoxButton)

int UIComboBoxButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIComboBox>("UIComboBoxButton", x, y, width, height, parent);
}

void UIComboBoxButton::AddItem(const char* text)
{
    if (text)
        m_items.emplace_back(text);
}

void UIComboBoxButton::SetCurSel(int index)
{
    if (m_items.empty())
        return;
    // The cast to unsigned makes negative indices huge, so one comparison catches both ends and
    // anything out of range picks the last item. With 3 items, both -1 and 7 select item 2.
    const size_t count = m_items.size();
    const size_t next =
        static_cast<size_t>(static_cast<unsigned>(index)) < count ? static_cast<size_t>(index) : count - 1;
    if (static_cast<int>(next) == m_curSel)
        return;
    m_curSel = static_cast<int>(next);
    if (m_staticText)
        m_staticText->SetText(m_items[next].c_str());
    Invalidate();
}

void UIComboBoxButton::ToggleList()
{
    if (!IsShowed() || m_items.empty() || !UIManager::IsCreated())
        return;
    // The product is made in 64 bits and capped before it is narrowed to int. Eight items of 20
    // want 160; a maximum height of 100 cuts that to 100, while a maximum of 0 sets no limit.
    const int64_t wanted = static_cast<int64_t>(m_items.size()) * m_listHeight;
    int height = static_cast<int>(std::min<int64_t>(wanted, kUILayoutMaxSize));
    if (m_maxHeight != 0 && m_maxHeight < height)
        height = m_maxHeight;
    int x = 0;
    int y = 0;
    ClientToScreen(x, y);
    // The height must be final by now, because a list that opens upward starts that far above the
    // box. Type 1 opens just below the box, and other values leave the list starting at the box's
    // own top.
    if (m_arrangeType == 0)
        y -= height;
    else if (m_arrangeType == 1)
        y += m_height;
    UIManager* manager = UIManager::Get();
    // Three cases: another owner's list is closed and this box takes over; this box's own open
    // list is closed and nothing opens, so a second click shuts it; an owner without an open list
    // goes on to open one.
    if (manager->GetComboBoxOwner() != this)
    {
        manager->SetComboBoxOwner(this);
        manager->CloseComboBoxList();
    }
    else if (manager->GetComboBoxList())
    {
        manager->CloseComboBoxList();
        return;
    }
    UIManager::SComboBoxListRequest request;
    request.x = x;
    request.y = y;
    request.width = m_width;
    request.height = height;
    request.decWidth = m_adjustWidth;
    request.decHeight = m_adjustHeight;
    request.selectColor = m_selectColor;
    // The request points at this box's own item array rather than carrying a copy.
    request.texts = &m_items;
    request.current = m_curSel;
    manager->OpenComboBoxList(request);
}

int UIComboBoxButton::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_CLICKED)
    {
        ToggleList();
        return 0;
    }
    if (messageId == UIMSG_COMBO_CHOICE)
    {
        // Clamped first, because narrowing a 64-bit value could turn it into a valid index. Both
        // limits lie outside any real list, so SetCurSel then takes the last item. OnClick runs
        // even when the same item is chosen again.
        SetCurSel(static_cast<int>(std::clamp<intptr_t>(a, INT32_MIN, INT32_MAX)));
        OnClick();
        return 0;
    }
    UIComboBox::SendUIMessage(sender, messageId, a, b);
    return 0;
}

void UIComboBoxButton::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIComboBoxButton");
    if (!own)
        return;
    ReadXmlInts(own, {{"textX", &m_textX},
                      {"textY", &m_textY},
                      {"textWidth", &m_textWidth},
                      {"textHeight", &m_textHeight},
                      {"arrangeType", &m_arrangeType},
                      {"maxHeight", &m_maxHeight}});
    // A negative height would give the list a negative size in ToggleList.
    if (ReadXmlInt(own, "lineHeight", m_listHeight))
        m_listHeight = std::clamp(m_listHeight, 0, kUILayoutMaxSize);
    int r = 0;
    int g = 0;
    int bl = 0;
    if (ReadXmlInt3(own, "itemSelectColor", r, g, bl))
        m_selectColor.SetBytes(255, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(bl));
    ReadXmlInt(own, "adjustWidth", m_adjustWidth);
    ReadXmlInt(own, "adjustHeight", m_adjustHeight);
    // The child is built once; loading again keeps the existing button and does not reread its
    // layout.
    if (FindChildElement(own, "UIImageButton") && !m_imageButton)
    {
        m_imageButton = new UIImageButton;
        m_imageButton->Create(0, 0, m_width, m_height, this);
        m_imageButton->LoadClassXml(own);
    }
    // The button has to be handled first, since the caption becomes its child when there is one
    // and the box's child otherwise.
    if (FindChildElement(own, "UIStaticText") && !m_staticText)
    {
        m_staticText = new UIStaticText;
        m_staticText->Create(m_textX, m_textY, m_textWidth, m_textHeight,
                             m_imageButton ? static_cast<UIWindow*>(m_imageButton) : this);
        m_staticText->LoadClassXml(own);
        // The caption lies over the button, so it must let the mouse through for clicks to reach
        // what is beneath.
        m_staticText->SetIgnoreHitTest(true);
    }
}

void UIComboBoxButton::SaveXml(TiXmlElement* element)
{
    UIComboBox::SaveXml(element);
    // The box's own element is written too, so that a saved box reads back with its children.
    TiXmlElement own("UIComboBoxButton");
    WriteXmlInts(&own, {{"textX", m_textX},
                        {"textY", m_textY},
                        {"textWidth", m_textWidth},
                        {"textHeight", m_textHeight},
                        {"arrangeType", m_arrangeType},
                        {"maxHeight", m_maxHeight},
                        {"lineHeight", m_listHeight}});
    WriteXmlInt3(&own, "itemSelectColor", m_selectColor.r, m_selectColor.g, m_selectColor.b);
    WriteXmlInt(&own, "adjustWidth", m_adjustWidth);
    WriteXmlInt(&own, "adjustHeight", m_adjustHeight);
    for (UIWindow* child : {static_cast<UIWindow*>(m_imageButton), static_cast<UIWindow*>(m_staticText)})
    {
        if (!child)
            continue;
        // The child writes its whole layout into a temporary element, and just the part named
        // after its class is kept, because LoadClassXml looks for that part directly under this
        // box's element. InsertEndChild stores a copy, so the temporary may go out of scope.
        TiXmlElement object("Object");
        child->SaveXml(&object);
        const char* part = child == m_imageButton ? "UIImageButton" : "UIStaticText";
        if (TiXmlElement* written = FindChildElement(&object, part))
            own.InsertEndChild(*written);
    }
    element->InsertEndChild(own);
}
