#pragma once
// The one-line text field (account and password at login, names, amounts, the console's
// command line): one line over a background colour or image, scrolled to keep the caret in
// view, optionally masked for passwords, with a history of entered lines on Up and Down, and
// Enter reported to its parent and its scripts.
#include "client/ui/core/UIEditControl.h"

#include <deque>
#include <string>

class UISingleLineEditControl : public UIEditControl
{
public:
    UISingleLineEditControl();

    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    void OnLButtonDblClk(int x, int y) override;
    void OnMouseWheel(int, int, int) override {}
    UI_DECLARE_LAYOUT(UIControl);
    void DrawCaret() override;
    void DrawSelection() override;
    int GetCharIndexAt(int x, int) override { return CharIndexAtX(x); }
    void SyncText() override;
    void SyncSelection() override;
    void OnTextMouseDown(int x, int y) override;
    void OnTextMouseMove(int x, int y) override;
    void OnTextMouseUp(int x, int y) override;
    void OnEnter() override;
    void SetText(const char* text) override;
    const char* GetText() const override { return m_bMasked ? m_realText.c_str() : m_text.c_str(); }
    // True when the focus came from elsewhere.
    bool AcquireFocus() override;

    void SetMaskChar(char c);
    void SetBgColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
    void AddHistory();
    void HistoryUp();
    void HistoryDown();
    const std::deque<std::string>& GetHistory() const { return m_history; }
    int GetHistoryIndex() const { return m_historyIndex; }
    int CharIndexAtX(int x);

    // Set directly by the console, which has no layout.
    UIColor m_backColor;
    UIWallpaperImage m_backImage;

protected:
    const std::string& HiddenText() const override { return m_bMasked ? m_realText : m_text; }
    // Puts a line at the history's front, dropping the oldest when full.
    void AddHistoryLine(const std::string& line);

    bool m_bHistory = true;
    int m_historyCapacity = 40;
    std::deque<std::string> m_history; // newest first
    int m_historyIndex = -1;

private:
    std::string MaskOf(const std::string& text) const;

    bool m_bMasked = false;
    char m_maskChar = '*';
    std::string m_realText;
};
