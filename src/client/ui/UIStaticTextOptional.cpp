/*
 * Keeps a label's text both as a string and as laid-out rich text; SetText updates the two
 * together, and Draw paints the laid-out one over the background, if one is loaded.
 */
#include "client/ui/UIStaticTextOptional.h"

#include <string>

void UIStaticTextOptional::Draw()
{
    if (m_background.IsLoaded())
        m_background.Draw(this);
    m_richText.Draw(this, m_textOffsetX, m_textOffsetY, m_alignType);
}

void UIStaticTextOptional::LoadClassXml(TiXmlElement* element)
{
    UIStaticText::LoadClassXml(element);
    // SetText skips a text equal to m_text, so the loaded text is copied out and m_text emptied;
    // otherwise it would not be laid out.
    const std::string text = m_text;
    m_text.clear();
    SetText(text.c_str());
}

int UIStaticTextOptional::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIStaticText>("UIStaticTextOptional", x, y, width, height, parent);
}

void UIStaticTextOptional::SetText(const char* text)
{
    const std::string value = text ? text : "";
    if (value == m_text)
        return;
    m_text = value;
    m_shownText = value;
    m_richText.Clear();
    const UIFont font = m_font;
    m_richText.AddTextNoWrap(this, m_text.c_str(), font, m_font.m_height + m_textOffsetY);
    Invalidate();
}
