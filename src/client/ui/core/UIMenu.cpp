#include "client/ui/core/UIMenu.h"

#include "client/ui/core/UIEventNames.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMenuItem.h"
#include "client/ui/core/UIMenuItemSeperator.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <cstring>

namespace
{
constexpr int kUIMenuFrameType = 11;
} // namespace

UIMenu::UIMenu()
{
    m_className = "UIMenu";
    m_bLayoutChildren = false;
    m_bgColor.SetBytes(255, 136, 136, 136);
}

UIMenu::~UIMenu()
{
    delete m_itemElem;
    delete m_separatorElem;
}

void UIMenu::Open(int x, int y, int)
{
    LoadXml(GetFrameXmlFileName(kUIMenuFrameType));
    Move(x, y);
}

int UIMenu::NextRowY() const
{
    return static_cast<int>(m_items.size()) * m_lineHeight + (m_lineHeight / 2) * static_cast<int>(m_separators.size());
}

void UIMenu::AddItem(const char* text)
{
    const int y = NextRowY();
    auto* row = m_itemElem ? dynamic_cast<UIMenuItem*>(CreateControlFromXml(this, m_itemElem, 1)) : nullptr;
    if (!row)
    {
        // Without the layout's template the row is made in code.
        row = new UIMenuItem;
        row->Create(0, 0, m_width, m_lineHeight, this);
    }
    row->Move(m_itemOffsetX, y + m_itemOffsetY);
    row->m_owner = this;
    row->m_commandId = static_cast<int>(m_items.size());
    row->SetText(text);
    row->SetNotSaved(true);
    m_items.push_back(row);
}

UIMenuItemSeperator* UIMenu::AddSeparator()
{
    const int y = NextRowY();
    auto* line =
        m_separatorElem ? dynamic_cast<UIMenuItemSeperator*>(CreateControlFromXml(this, m_separatorElem, 1)) : nullptr;
    if (!line)
    {
        line = new UIMenuItemSeperator;
        line->Create(0, 0, m_width, m_lineHeight / 2, this);
    }
    line->Move(m_itemOffsetX, y + m_itemOffsetY);
    line->m_owner = this;
    line->SetNotSaved(true);
    m_separators.push_back(line);
    return line;
}

void UIMenu::ClearItems()
{
    for (UIMenuItem* row : m_items)
        RemoveChild(row);
    for (UIMenuItemSeperator* line : m_separators)
        RemoveChild(line);
    m_items.clear();
    m_separators.clear();
}

void UIMenu::SetAddDummyList(int count)
{
    static bool reported = false;
    m_dummyCount = BoundLayoutCount(count, "adddummylist", reported);
    for (int i = 0; i < m_dummyCount; ++i)
    {
        const std::string text = "menu item " + std::to_string(i);
        AddItem(text.c_str());
        AddItem(text.c_str());
        AddSeparator();
    }
}

int UIMenu::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_CLICKED)
        return 0;
    if (messageId == UIMSG_MENU_CHOICE)
    {
        if (UIManager::IsCreated())
        {
            UIManager::Get()->HandleCommand(16, nullptr, static_cast<int32_t>(a));
            UIManager::Get()->DeleteWindow(this);
        }
        return 0;
    }
    return UIXmlFrame::SendUIMessage(sender, messageId, a, b);
}

void UIMenu::Draw()
{
    m_wallpaper.DrawOrFill(this, m_bgColor.ToARGB());
}

void UIMenu::ReadFrameXml(TiXmlElement* root)
{
    UIXmlFrame::ReadFrameXml(root);
    TiXmlElement* own = FindChildElement(root, "UIMenu");
    if (!own)
        return;
    ReadXmlInt2(own, "itemoffset", m_itemOffsetX, m_itemOffsetY);
    CloneObjectElementByClass(own, "UIMenuItem", m_itemElem);
    CloneObjectElementByClass(own, "UIMenuItemSeperator", m_separatorElem);
}

void UIMenu::MakeTemplates()
{
    UIWindow* row = m_itemElem ? CreateControlFromXml(this, m_itemElem, 1) : nullptr;
    delete m_itemElem;
    m_itemElem = nullptr;
    if (!row)
    {
        auto* plain = new UIMenuItem;
        plain->Create(0, 0, m_width, m_lineHeight, this);
        row = plain;
    }
    CloneControlXml(row, m_itemElem);
    RemoveChild(row);

    UIWindow* line = m_separatorElem ? CreateControlFromXml(this, m_separatorElem, 1) : nullptr;
    delete m_separatorElem;
    m_separatorElem = nullptr;
    if (!line)
    {
        auto* plain = new UIMenuItemSeperator;
        plain->Create(0, 0, m_width, m_lineHeight / 2, this);
        line = plain;
    }
    CloneControlXml(line, m_separatorElem);
    RemoveChild(line);
}

void UIMenu::OnXmlLoaded(TiXmlElement* root)
{
    UIXmlFrame::OnXmlLoaded(root);
    MakeTemplates();
    ClearItems();
    TiXmlElement* own = FindChildElement(root, "UIMenu");
    if (!own)
        return;
    // The fixed rows and lines, in document order; a row without "text" has an empty one.
    for (TiXmlElement* child = own->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (std::strcmp(child->Value(), "UIMenuItem") == 0)
        {
            const char* text = ReadXmlText(child, "text");
            AddItem(text ? text : "");
        }
        else if (std::strcmp(child->Value(), "UIMenuItemSeperator") == 0)
            AddSeparator()->ReadColorsXml(child);
    }
    int32_t dummies = 0;
    if (ReadXmlInt(own, "adddummylist", dummies) && dummies != 0)
        SetAddDummyList(dummies);
    LoadWallpaperXml(own, m_wallpaper, nullptr, 0);
}

void UIMenu::WriteFrameXml(TiXmlElement* root)
{
    UIXmlFrame::WriteFrameXml(root);
    TiXmlElement own("UIMenu");
    WriteXmlInt(&own, "adddummylist", m_dummyCount);
    WriteXmlInt2(&own, "itemoffset", m_itemOffsetX, m_itemOffsetY);
    SaveWallpaperXml(&own, m_wallpaper, nullptr);
    AppendXmlChild(&own, m_itemElem);
    AppendXmlChild(&own, m_separatorElem);
    root->InsertEndChild(own);
}
