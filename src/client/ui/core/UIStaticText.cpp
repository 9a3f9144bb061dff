#include "client/ui/core/UIStaticText.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

void UIStaticText::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

int UIStaticText::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIStaticText";
    return result;
}

void UIStaticText::Draw()
{
    if (!m_text.empty())
        DrawText(0, 0, m_text.c_str(), m_font);
}

void UIStaticText::SetText(const char* text)
{
    const std::string next = text ? text : "";
    if (next == m_text)
        return;
    m_text = next;
    Invalidate();
}

void UIStaticText::SetFont(const UIFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    Invalidate();
}

void UIStaticText::LoadClassXml(TiXmlElement* element)
{
    LoadClassXmlBase(element);
    TiXmlElement* own = FindChildElement(element, "UIStaticText");
    if (!own)
        return;
    LoadFontXml(own, m_font, 0);
    if (const char* text = ReadXmlText(own, "text"))
        SetText(text);
}

void UIStaticText::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIStaticText");
    WriteXmlText(&own, "text", m_text.c_str());
    SaveFontXml(&own, m_font);
    element->InsertEndChild(own);
}
