/*
 * Lets controls edit text through one shared hidden edit window. Gaining the focus copies the
 * control's text into the hidden edit; while the focus lasts, Process copies changed text and
 * selection back. The control keeps its text in code page 949 and the hidden edit uses UTF-16, so
 * both directions convert. The single-line control adds the drawing and the font.
 */
#include "client/ui/controls/UIEditControl.h"

#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlLayout.h"

#include "platform/os/CodePage.h"

#include <tinyxml.h>

#include <algorithm>

int UIEditControl::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    if (messageId == UIMSG_FOCUS)
    {
        m_bFocus = a != 0;
        if (m_bFocus)
        {
            if (UIHiddenEdit* hidden = UIHiddenEdit::Get())
            {
                const std::u16string text = OsCp949ToUtf16(m_text);
                hidden->SetText(text);
                // An empty selection at the end of the text, so typing continues after the last
                // character.
                hidden->SetSelection(static_cast<int>(text.size()), static_cast<int>(text.size()));
                hidden->SetMultiLine(IsMultiLine() ? 1 : 0);
            }
            OnFocus();
        }
        Invalidate();
        return 0;
    }
    return UIControl::SendUIMessage(sender, messageId, a, b);
}

int UIEditControl::Process(float)
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!m_bFocus || !hidden || !hidden->IsModified())
        return 1;
    // The flag is cleared before the copy, and later calls return early until the next change.
    hidden->SetModified(false);
    m_text = OsUtf16ToCp949(hidden->GetText());
    hidden->GetSelection(m_selStart, m_selEnd);
    Invalidate();
    return 1;
}

void UIEditControl::OnLButtonDown(int, int)
{
    // The focus flag is not set here; it follows with the UIMSG_FOCUS message.
    AcquireFocus();
}

void UIEditControl::SetText(const char* text)
{
    m_text = text ? text : "";
    Invalidate();
}

void UIEditControl::AcquireFocus()
{
    if (UIManager::IsCreated())
        UIManager::Get()->SetFocusEdit(this);
}

void UISingleLineEditControl::CreateLuaObject()
{
    SetLuaObject(new UILuaObject(this));
}

int UISingleLineEditControl::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIEditControl::Create(x, y, width, height, parent);
    m_className = "UISingleLineEditControl";
    return result;
}

void UISingleLineEditControl::Draw()
{
    FillRect(m_backColor.ToARGB(), nullptr);
    DrawText(2, 2, m_text.c_str(), m_font);
    if (m_bFocus)
    {
        // The caret at the end of the selection.
        const int caretBytes = std::clamp(m_selEnd, 0, static_cast<int>(m_text.size()));
        // Measuring just the bytes before the caret gives its x position: a width of 40 puts a
        // one-pixel caret at 42, past the margin of 2.
        const TextSize size = GetTextExtent(m_text.c_str(), caretBytes, m_font);
        RECT caret{2 + size.cx, 2, 3 + size.cx, 2 + m_font.m_height};
        FillRect(0xFF000000u | (static_cast<uint32_t>(m_font.m_color[0]) << 16) |
                     (static_cast<uint32_t>(m_font.m_color[1]) << 8) | m_font.m_color[2],
                 &caret);
    }
}

void UISingleLineEditControl::LoadClassXml(TiXmlElement* element)
{
    LoadClassXmlBase(element);
    if (TiXmlElement* own = FindChildElement(element, "UISingleLineEditControl"))
        LoadFontXml(own, m_font, 0);
}
