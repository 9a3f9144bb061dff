/*
 * Keeps a list of texts and the index of the chosen one, and paints that text on a single line. A
 * press asks the interface manager to open a drop-down, described by a request built from this
 * box's fields. The choice comes back as UIMSG_COMBO_CHOICE, which sets the index and raises
 * OnClick. The manager's record of the owning box decides whether a press opens, closes or takes
 * over the drop-down.
 */
#include "client/ui/core/UIComboBox.h"

#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <algorithm>

UIComboBox::UIComboBox()
{
    // SetBytes takes alpha first, so both default colours are opaque.
    m_bgColor.SetBytes(255, 34, 119, 170);
    m_itemSelectColor.SetBytes(255, 0, 0, 255);
}

UI_DEFINE_LUA_OBJECT(UIComboBox)

int UIComboBox::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIControl>("UIComboBox", x, y, width, height, parent);
}

void UIComboBox::AddItem(const char* text)
{
    // A null text still adds an empty row, so the indexes of later rows match the order of the
    // calls.
    m_texts.emplace_back(text ? text : "");
    Invalidate();
}

void UIComboBox::ClearItems()
{
    m_texts.clear();
    m_curIndex = -1;
    Invalidate();
}

void UIComboBox::SetCurSel(int index)
{
    // Clamps to the existing rows: with 5 items, 9 becomes 4 and -3 becomes 0. An empty list gives
    // min(0, -1) = -1, the value for no choice, so the order of min and max matters.
    const int next = std::min(std::max(index, 0), GetItemCount() - 1);
    if (next == m_curIndex)
        return;
    m_curIndex = next;
    Invalidate();
}

const char* UIComboBox::GetCurSelText() const
{
    // Null when nothing is chosen. The pointer belongs to the stored string, so it must not be
    // kept across changes to the items.
    return m_curIndex >= 0 && m_curIndex < GetItemCount() ? m_texts[static_cast<size_t>(m_curIndex)].c_str() : nullptr;
}

void UIComboBox::SetAddDummyList(int count)
{
    static bool reported = false;
    // The flag is static, so all combo boxes share it. The bounded count is kept because SaveXml
    // writes it back; a count of 2 appends "combobox item 0" and "combobox item 1" after the rows
    // already there.
    m_dummyCount = BoundLayoutCount(count, "adddummylist", reported);
    for (int i = 0; i < m_dummyCount; ++i)
        AddItem(("combobox item " + std::to_string(i)).c_str());
}

void UIComboBox::SetWallpaper(const char* fileName, int x, int y, bool tile)
{
    m_wallpaper.Set(fileName, x, y, tile, true, 0xFFFF00FF);
}

void UIComboBox::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
    if (const char* text = GetCurSelText())
        DrawText(m_textOffsetX, m_textOffsetY, text, m_font);
}

void UIComboBox::OnLButtonDown(int, int)
{
    if (m_disable != 0 || !UIManager::IsCreated())
        return;
    UIManager* manager = UIManager::Get();
    // Three cases: this box owns an open list, and the press just closes it; it is the owner but
    // no list is open, and one is opened; another box or none is the owner, so this one takes
    // over, any open list is closed and its own is opened.
    if (manager->GetComboBoxOwner() == this)
    {
        if (manager->GetComboBoxList())
        {
            manager->CloseComboBoxList();
            return;
        }
    }
    else
    {
        manager->SetComboBoxOwner(this);
        manager->CloseComboBoxList();
    }
    OpenList();
}

void UIComboBox::OpenList()
{
    // Uses the manager unchecked; OnLButtonDown has already made sure that it exists.
    UIManager::Get()->OpenComboBoxList(MakeListRequest());
}

UIManager::SComboBoxListRequest UIComboBox::MakeListRequest()
{
    int x = 0;
    int y = 0;
    ClientToScreen(x, y);
    // For a box at screen y 300, 20 high, with a list height of 100, type 0 puts the list at 320,
    // just under the box, and any other type at 200, ending at the box's top edge.
    y += m_listShowType == 0 ? m_height : -m_listHeight;
    UIManager::SComboBoxListRequest request;
    request.x = x;
    request.y = y;
    request.width = m_width;
    request.height = m_listHeight;
    request.decWidth = m_decItemWidth;
    request.decHeight = m_decItemHeight;
    request.selectColor = m_itemSelectColor;
    // This pointer and the one to the texts refer to this box's own members, so the request is
    // good only while the box lives and those strings stay unchanged.
    request.selectImage = m_itemSelectImageName.empty() ? nullptr : m_itemSelectImageName.c_str();
    request.texts = &m_texts;
    request.current = m_curIndex;
    request.textOffsetX = m_listItemTextOffsetX;
    request.textOffsetY = m_listItemTextOffsetY;
    return request;
}

int UIComboBox::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_COMBO_CHOICE)
    {
        // Clamped before the cast, so a 64-bit value outside the int range cannot wrap round to a
        // valid row. OnClick follows even when the same row is chosen again, though SetCurSel then
        // returns early.
        SetCurSel(static_cast<int>(std::clamp<intptr_t>(a, INT32_MIN, INT32_MAX)));
        OnClick();
        return 0;
    }
    if (messageId == UIMSG_CLICKED)
        return 0;
    return UIControl::SendUIMessage(sender, messageId, a, b);
}

// Here "lineheight" is the height of the whole drop-down; in the drop-down's own layout the same
// name means the height of one row. LoadClassXml does not read it, though SaveXml writes it with
// the rest.
void UIComboBox::LoadWindowXml(TiXmlElement* element)
{
    UIControl::LoadWindowXml(element);
    if (TiXmlElement* own = FindChildElement(element, "UIComboBox"))
        if (ReadXmlInt(own, "lineheight", m_listHeight))
            m_listHeight = std::clamp(m_listHeight, 0, kUILayoutMaxSize);
}

void UIComboBox::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIComboBox");
    if (!own)
        return;
    int32_t dummies = 0;
    const bool hasDummies = ReadXmlInt(own, "adddummylist", dummies) != nullptr;
    ReadXmlInts(own, {{"comboxListShowType", &m_listShowType},
                      {"textOffX", &m_textOffsetX},
                      {"textOffY", &m_textOffsetY},
                      {"disable", &m_disable},
                      {"decItemWidth", &m_decItemWidth},
                      {"decItemHeight", &m_decItemHeight}});
    int32_t r = 0, g = 0, b = 0;
    // The layout gives no alpha, so the present one is kept.
    if (ReadXmlInt3(own, "itemSelectColor", r, g, b))
        m_itemSelectColor.SetBytes(m_itemSelectColor.a, static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                   static_cast<uint8_t>(b));
    if (const char* name = ReadXmlText(own, "itemSelectImageName"))
        m_itemSelectImageName = name;
    // Reset first, so a layout without these entries gives 2 and not a value set earlier.
    m_listItemTextOffsetX = 2;
    m_listItemTextOffsetY = 2;
    ReadXmlInt(own, "listItemTextOffsetX", m_listItemTextOffsetX);
    ReadXmlInt(own, "listItemTextOffsetY", m_listItemTextOffsetY);
    LoadFontXml(own, m_font, 0);
    LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
    if (hasDummies && dummies != 0)
        SetAddDummyList(dummies);
}

void UIComboBox::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIComboBox");
    WriteXmlInts(&own, {{"lineheight", m_listHeight},
                        {"adddummylist", m_dummyCount},
                        {"comboxListShowType", m_listShowType},
                        {"textOffX", m_textOffsetX},
                        {"textOffY", m_textOffsetY},
                        {"disable", m_disable},
                        {"decItemWidth", m_decItemWidth},
                        {"decItemHeight", m_decItemHeight}});
    WriteXmlInt3(&own, "itemSelectColor", m_itemSelectColor.r, m_itemSelectColor.g, m_itemSelectColor.b);
    WriteXmlText(&own, "itemSelectImageName", m_itemSelectImageName.c_str());
    WriteXmlInt(&own, "listItemTextOffsetX", m_listItemTextOffsetX);
    WriteXmlInt(&own, "listItemTextOffsetY", m_listItemTextOffsetY);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    element->InsertEndChild(own);
}
