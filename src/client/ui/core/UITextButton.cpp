/*
 * Draws up to two captions over the button's images, or over a plain fill when the normal image is
 * not loaded. The button state picks the fill and a small shift of the text, while a disabled
 * button has a look of its own that overrides the state. Each caption has its own font, and both
 * fonts are read and written in the same order in the layout.
 */
#include "client/ui/core/UITextButton.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

namespace
{
// The fill colour and the distance in pixels by which both captions move right and down.
struct SUITextButtonLook
{
    uint32_t fill;
    int offset;
};

// By state: normal, over, pushed, pushed outside.
constexpr SUITextButtonLook kUITextButtonLooks[] = {
    {0xFF969696, 0},
    {0xFFC8C8C8, 0},
    {0xFFC8C8C8, 1},
    {0xFF969696, 1},
};
constexpr SUITextButtonLook kUITextButtonDisabled = {0xFF323232, 0};
} // namespace

// The captions start out red and blue until a layout or SetTextColor, which reaches only the first
// font, changes them.
UITextButton::UITextButton()
{
    m_font.m_color[0] = 255;
    m_font.m_color[1] = 0;
    m_font.m_color[2] = 0;
    m_font2.m_color[0] = 0;
    m_font2.m_color[1] = 0;
    m_font2.m_color[2] = 255;
}

UI_DEFINE_LUA_OBJECT(UITextButton)

int UITextButton::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UIImageButton>("UITextButton", x, y, width, height, parent);
}

void UITextButton::SetButtonText(const char* text)
{
    m_text = text ? text : "";
}

void UITextButton::SetButtonText2(const char* text)
{
    m_text2 = text ? text : "";
}

void UITextButton::SetTextColor(uint8_t r, uint8_t g, uint8_t b)
{
    m_font.m_color[0] = r;
    m_font.m_color[1] = g;
    m_font.m_color[2] = b;
    Invalidate();
}

void UITextButton::Draw()
{
    DrawImages();
    const TextSize first = GetTextExtent(m_text.c_str(), static_cast<int>(m_text.size()), m_font);
    // Centres the line: 60 wide text in a 100 wide button starts at 20. Text wider than the button
    // gives a negative start and overhangs on both sides.
    const int x1 = (m_width - first.cx) / 2;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    if (m_bUseTextPosY || !m_text2.empty())
    {
        const TextSize second = GetTextExtent(m_text2.c_str(), static_cast<int>(m_text2.size()), m_font2);
        x2 = (m_width - second.cx) / 2;
        if (m_bUseTextPosY)
        {
            // Fixed positions apply even when there is only one caption; x stays centred.
            y1 = m_textPosY;
            y2 = m_textPosY2;
        }
        else
        {
            // Each caption is centred in its own half. With height 40 and text 12 high, y1 is (20
            // - 12) / 2 + 1 = 5 and y2 is 4 + 20 + 1 = 25; a single caption would sit at 15.
            y1 = (m_height / 2 - first.cy) / 2 + 1;
            y2 = (m_height / 2 - second.cy) / 2 + m_height / 2 + 1;
        }
    }
    else
        y1 = (m_height - first.cy) / 2 + 1;

    // A state outside the table's range falls back to normal, which keeps the table access in
    // bounds.
    const int index = m_state >= BUTTON_NORMAL && m_state <= BUTTON_PUSHED_OUT ? m_state : BUTTON_NORMAL;
    const SUITextButtonLook& look = m_bDisabled ? kUITextButtonDisabled : kUITextButtonLooks[index];
    if (!m_images[kImageNormal].IsLoaded())
        FillRect(look.fill, nullptr);
    DrawText(x1 + look.offset, y1 + look.offset, m_text.c_str(), m_font);
    if (!m_text2.empty())
        DrawText(x2 + look.offset, y2 + look.offset, m_text2.c_str(), m_font2);
}

void UITextButton::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIImageButton>(element, "UITextButton");
    if (!own)
        return;
    if (const char* text = ReadXmlText(own, "buttontext"))
        m_text = text;
    if (const char* text = ReadXmlText(own, "buttontext2"))
        m_text2 = text;
    int32_t value = 0;
    // Any nonzero number switches the fixed positions on; without the attribute the flag keeps its
    // value.
    if (ReadXmlInt(own, "usetextposy", value))
        m_bUseTextPosY = value != 0;
    ReadXmlInt(own, "textposy", m_textPosY);
    ReadXmlInt(own, "textposy2", m_textPosY2);
    LoadFontXml(own, m_font, 0);
    LoadFontXml(own, m_font2, 1);
}

void UITextButton::SaveXml(TiXmlElement* element)
{
    UIImageButton::SaveXml(element);
    TiXmlElement own("UITextButton");
    WriteXmlText(&own, "buttontext", m_text.c_str());
    WriteXmlText(&own, "buttontext2", m_text2.c_str());
    WriteXmlInts(&own, {{"usetextposy", m_bUseTextPosY ? 1 : 0}, {"textposy", m_textPosY}, {"textposy2", m_textPosY2}});
    SaveFontXml(&own, m_font);
    SaveFontXml(&own, m_font2);
    element->InsertEndChild(own);
}
