#pragma once
// Edit controls: a text the user types into while the control holds the keyboard focus.
// The single-line control draws its background colour and its text in its font.
#include "client/ui/core/UIControl.h"

#include <string>

class UIEditControl : public UIControl
{
public:
    bool IsEditControl() override { return true; }
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    // While focused: copies the hidden edit window's text and selection when it changed.
    int Process(float elapsed) override;
    void OnLButtonDown(int x, int y) override;

    virtual void SetText(const char* text);
    virtual const char* GetText() const { return m_text.c_str(); }
    // Takes the keyboard focus through the interface manager.
    virtual void AcquireFocus();
    virtual bool StateFocus() const { return m_bFocus; }
    // Enter while focused; the chat and dialog controls act on it.
    virtual void OnEnter() {}
    virtual bool IsMultiLine() const { return false; }
    // "maxtext": the longest text in characters (0: the hidden edit's limit).
    int GetMaxText() const { return m_maxText; }

protected:
    std::string m_text;
    bool m_bFocus = false;
    int m_selStart = 0; // byte positions in the text
    int m_selEnd = 0;
    int m_maxText = 0;
};

class UISingleLineEditControl : public UIEditControl
{
public:
    void CreateLuaObject() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
    void Draw() override;
    void LoadClassXml(TiXmlElement* element) override;

    UIColor m_backColor;
    UIFont m_font;
};
