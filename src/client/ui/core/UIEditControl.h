#pragma once
// The base of the text-input controls. The interface never decodes keys itself: typing, the
// editing keys, the clipboard and the IME go to the hidden edit window, which holds the
// keyboard focus while an edit control has the edit focus. The focused control mirrors that
// window in every frame that brought input (text, selection, composition) and draws text,
// selection and caret itself. Its text is code page 949; the hidden window counts UTF-16
// characters, and positions are converted at every exchange.
#include "client/ui/core/SUtil.h"
#include "client/ui/core/UIControl.h"

#include <functional>
#include <string>

class UIEditControl : public UIControl
{
public:
    static constexpr uint32_t kBlinkPeriod = 1000;
    static constexpr uint32_t kBlinkShown = 500;

    UIEditControl();
    ~UIEditControl() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    int Process(float elapsed) override;
    void OnLButtonDown(int x, int y) override { OnTextMouseDown(x, y); }
    void OnLButtonDblClk(int x, int y) override { OnTextMouseDown(x, y); }
    void OnLButtonUp(int x, int y) override { OnTextMouseUp(x, y); }
    void OnMouseMove(int x, int y) override { OnTextMouseMove(x, y); }
    bool IsEditControl() override { return true; }
    void LoadWindowXml(TiXmlElement* element) override;
    void LoadClassXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;
    void OnShowed() override {}
    void OnHided() override;
    using UIControl::Create;

    virtual void DrawCaret() = 0;
    virtual void DrawSelection() = 0;
    virtual int GetCharIndexAt(int x, int y) = 0;
    virtual void SyncText() = 0;
    virtual void SyncSelection() = 0;
    virtual void UpdateCaretBlink();
    virtual void OnTextMouseDown(int x, int y) = 0;
    virtual void OnTextMouseMove(int x, int y) = 0;
    virtual void OnTextMouseUp(int x, int y) = 0;
    virtual void OnEnter() {}
    virtual void SetText(const char* text) = 0;
    virtual const char* GetText() const { return m_text.c_str(); }
    virtual bool AcquireFocus();
    // False while this control holds the edit focus, true otherwise.
    virtual bool StateFocus() const { return !HoldsFocus(); }

    void SelectAll();
    const UIFont& GetFont() const { return m_font; }
    void SetFont(const UIFont& font) { m_font = font; }
    void SetTextColor(uint8_t red, uint8_t green, uint8_t blue);
    bool IsMultiLine() const { return m_bMultiLine; }
    int GetMaxText() const { return m_maxText; }
    void SetMaxText(int maxText) { m_maxText = maxText; }
    bool IsFocused() const { return m_bFocus; }
    bool IsComposing() const { return m_bComposing; }
    bool IsCaretVisible() const { return m_bCaretVisible; }
    int GetScroll() const { return m_scroll; }
    int GetAnchor() const { return m_anchor; }
    int GetEnd() const { return m_end; }
    int GetCaretX() const { return m_caretX; }
    const std::string& GetShownText() const { return m_text; }
    // Tab and Shift+Tab: the next and previous visible edit control of the same root window.
    UIEditControl* GetNextEdit() { return StepEdit(true); }
    UIEditControl* GetPrevEdit() { return StepEdit(false); }

    // Characters (a lead byte and the byte after it count as one) in the first bytes of text.
    static int CharsOfBytes(const std::string& text, int bytes);
    // Bytes of the first characters of text.
    static int BytesOfChars(const std::string& text, int chars);

protected:
    bool HoldsFocus() const;
    // The text the hidden window holds for this control (the real text of a masked one).
    virtual const std::string& HiddenText() const { return m_text; }
    void ScrollToCaret();
    // The field in its layers: the back image (the back colour without one), the selection, the
    // text (drawText) and the caret on top, or the caret under them while a composition shows.
    void DrawField(UIWallpaperImage& backImage, const UIColor& backColor, const std::function<void()>& drawText);
    void StepFocus(bool forward);
    // The hidden window's text as code page 949 into text; false without the window or when the
    // typed text is over the limit (the control then keeps its last text).
    bool ReadTypedText(std::string& text) const;
    // The edit control after (forward) or before this one, wrapping round; this one when it is
    // the only one or not found.
    UIEditControl* StepEdit(bool forward);

    std::string m_text;
    int m_anchor = 0; // byte offsets; the end is the caret side
    int m_end = 0;
    int m_anchorX = 0;
    int m_endX = 0;
    int m_caretX = 0;
    UIFont m_font;
    bool m_bMultiLine = false;
    bool m_bFocus = false;
    bool m_bComposing = false;
    bool m_bCaretVisible = true;
    uint32_t m_blinkStart = 0;
    int m_textOffsetX = 2;
    int m_textOffsetY = 2;
    int m_scroll = 0;
    UIColor m_cursorColor;
    UIColor m_selectionColor;
    int m_mouseAnchor = 0;
    int m_maxText = 120;
};
