/*
 * Lays out a fixed set of list rows as a line of candidates and fills them with text. The rows
 * come from the layout; SetTexts reuses them and does not add or remove any. PreDraw places the
 * rows and decides which ones show, so a change of visible range or form takes effect there. The
 * row class reads and writes its own element through UIControl, passing over the list box item's
 * versions, and leaves its mouse handlers empty.
 */
#include "client/ui/UIImeCandidateListBox.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

namespace
{
constexpr const char* kImeCandidateItemElement = "UIImeCandidateListBoxItem";

void ImeCandidateDrawBack(UIWindow* window, UIWallpaperImage& wallpaper, const UIColor& color)
{
    if (wallpaper.IsLoaded())
        wallpaper.Draw(window);
    else
        window->FillRect(color.ToARGB(), nullptr);
}
} // namespace

int UIImeCandidateListBox::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIListBox>("UIImeCandidateListBox", x, y, width, height, parent);
}

void UIImeCandidateListBox::PreDraw()
{
    // Only the value 1 selects the vertical form, where the list box places the rows itself.
    if (m_verticalForm == 1)
    {
        UIListBox::PreDraw();
        return;
    }
    int shown = 0;
    int x = 0;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        UIListBoxItem* item = m_items[static_cast<size_t>(i)];
        if (i < m_firstVisible || shown >= m_visibleRows)
        {
            item->SetShow(false);
            continue;
        }
        // Each shown row starts where the one before it ended, and hidden rows take no space. With
        // the first visible row 0, three visible rows and widths 40, 50, 60 and 40, the rows go to
        // x 0, 40 and 90, and the fourth is hidden.
        item->SetRect(x, 0, item->GetWidth(), item->GetHeight());
        item->SetShow(true);
        item->Invalidate();
        x += item->GetWidth();
        ++shown;
    }
}

void UIImeCandidateListBox::LoadClassXml(TiXmlElement* element)
{
    UIListBox::LoadClassXml(element);
    // Kept as its own class so that what the layout writer saves reads back as this list.
    m_className = "UIImeCandidateListBox";
    // Sample texts and a selection saved in the layout must not show up as candidates. The list
    // stays hidden until its owner calls SetShow, since SetTexts does not show it.
    Deselect();
    ClearTexts();
    SetShow(false);
}

void UIImeCandidateListBox::SaveXml(TiXmlElement* element)
{
    // Set before the base writes the control, so that the saved class is this one.
    m_className = "UIImeCandidateListBox";
    UIListBox::SaveXml(element);
}

void UIImeCandidateListBox::ClearTexts()
{
    for (UIListBoxItem* item : m_items)
    {
        item->SetText("");
        item->SetSelect(false);
    }
}

void UIImeCandidateListBox::Hide()
{
    ClearTexts();
    SetShow(false);
}

void UIImeCandidateListBox::SetTexts(const std::vector<std::string>& texts)
{
    ClearTexts();
    // Five texts in nine rows leave the last four empty; twelve texts in nine rows lose the last
    // three.
    for (size_t i = 0; i < texts.size() && i < m_items.size(); ++i)
        m_items[i]->SetText(texts[i].c_str());
    Invalidate();
}

int UIImeCandidateListBoxItem::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIListBoxItem::Create(x, y, width, height, parent);
    m_className = kImeCandidateItemElement;
    return result;
}

void UIImeCandidateListBoxItem::Draw()
{
    // Selection wins over hover. Either one falls back to its colour when its wallpaper is not
    // loaded, while a plain row without a wallpaper draws nothing behind its text.
    if (m_bSelected)
        ImeCandidateDrawBack(this, m_selectWallpaper, m_selectColor);
    else if (m_bHover)
        ImeCandidateDrawBack(this, m_hoverWallpaper, m_hoverColor);
    else if (m_wallpaper.IsLoaded())
        m_wallpaper.Draw(this);
    DrawText(m_textOffsetX, m_textOffsetY, m_text.c_str(), m_font);
}

void UIImeCandidateListBoxItem::LoadWindowXml(TiXmlElement* element)
{
    UIControl::LoadWindowXml(element);
    m_className = kImeCandidateItemElement;
    TiXmlElement* own = FindChildElement(element, kImeCandidateItemElement);
    if (!own)
        return;
    // Text, colours and offset are read here; the font and the wallpapers wait for LoadClassXml.
    // SaveXml writes both groups into one element.
    if (const char* text = ReadXmlText(own, "text"))
        m_text = text;
    LoadColorXml(own, "bgcolor", m_bgColor);
    LoadColorXml(own, "selectcolor", m_selectColor);
    LoadColorXml(own, "mousehovercolor", m_hoverColor);
    ReadXmlInt2(own, "textoffset", m_textOffsetX, m_textOffsetY);
}

void UIImeCandidateListBoxItem::LoadClassXml(TiXmlElement* element)
{
    UIControl::LoadClassXml(element);
    TiXmlElement* own = FindChildElement(element, kImeCandidateItemElement);
    if (!own)
        return;
    LoadFontXml(own, m_font, 0);
    LoadWallpaperXml(own, m_wallpaper, "UIWallpaper", 0);
    LoadWallpaperXml(own, m_selectWallpaper, "SelectWallpaper", 0);
    LoadWallpaperXml(own, m_hoverWallpaper, "MouseHoverWallpaper", 0);
}

void UIImeCandidateListBoxItem::SaveXml(TiXmlElement* element)
{
    m_className = kImeCandidateItemElement;
    UIControl::SaveXml(element);
    TiXmlElement own(kImeCandidateItemElement);
    WriteXmlText(&own, "text", m_text.c_str());
    WriteXmlInt3(&own, "bgcolor", m_bgColor.r, m_bgColor.g, m_bgColor.b);
    WriteXmlInt3(&own, "selectcolor", m_selectColor.r, m_selectColor.g, m_selectColor.b);
    WriteXmlInt3(&own, "mousehovercolor", m_hoverColor.r, m_hoverColor.g, m_hoverColor.b);
    WriteXmlInt2(&own, "textoffset", m_textOffsetX, m_textOffsetY);
    SaveFontXml(&own, m_font);
    SaveWallpaperXml(&own, m_wallpaper, "UIWallpaper");
    SaveWallpaperXml(&own, m_selectWallpaper, "SelectWallpaper");
    SaveWallpaperXml(&own, m_hoverWallpaper, "MouseHoverWallpaper");
    element->InsertEndChild(own);
}
