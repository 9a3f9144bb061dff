#pragma once
// An image button with one or two centred caption lines; without its normal image it is drawn
// as a grey box whose shade follows the state.
#include "client/ui/core/UIImageButton.h"

#include <string>

class UITextButton : public UIImageButton
{
public:
    UITextButton();

    void CreateLuaObject() override;
    void Draw() override;
    UI_DECLARE_LAYOUT(UIImageButton);

    // The captions change without a redraw: callers set them before the first draw.
    void SetButtonText(const char* text);
    void SetButtonText2(const char* text);
    void SetButtonTexts(const char* text, const char* text2)
    {
        SetButtonText(text);
        SetButtonText2(text2);
    }
    const std::string& GetButtonText() const { return m_text; }
    const std::string& GetButtonText2() const { return m_text2; }
    void SetTextColor(uint8_t r, uint8_t g, uint8_t b);
    const UIFont& GetFont(int index) const { return index == 0 ? m_font : m_font2; }

private:
    std::string m_text;
    std::string m_text2;
    UIFont m_font;
    UIFont m_font2;
    bool m_bUseTextPosY = false;
    int m_textPosY = 0;
    int m_textPosY2 = 0;
};
