#pragma once
// The one real edit window under the main window that receives keyboard and IME text while an
// interface edit control has the input focus. It sits far outside the client area; the
// focused edit control copies its text, selection and composition each frame and draws them.
// Around the edit window's own behaviour it adds: keys routed to the UI manager, input
// attributes (no blanks, numbers only with a maximum, letters and digits only, forced Korean
// or English), tags (runs of text standing for an embedded object, kept as one unit) and the
// IME candidate list forwarded to the interface's candidate window.
#include "platform/os/Window.h"

#include <string>
#include <vector>

// One page of IME candidates as the interface's candidate window shows it.
struct SImeCandidatePage
{
    std::vector<std::string> texts; // code page 949
    int shown = 0;
    int pageStart = 0;
    int total = 0;
};

class UIHiddenEdit
{
public:
    // start and end: 1-based positions of the tag's first and last character.
    struct STag
    {
        int start;
        int end;
        int value;
        bool marked;
    };
    static constexpr int kTextLimit = 1024;
    static constexpr WPARAM kLeft = 37;
    static constexpr WPARAM kRight = 39;

    UIHiddenEdit() = default;
    ~UIHiddenEdit();
    UIHiddenEdit(const UIHiddenEdit&) = delete;
    UIHiddenEdit& operator=(const UIHiddenEdit&) = delete;

    // The instance whose window exists (null before creation and after destruction).
    static UIHiddenEdit* Get();

    void Create(HWND parent, HINSTANCE instance, int flag = 1);
    HWND GetHWnd() const { return m_hWnd; }
    HWND GetParent() const { return m_hParent; }
    void SetFocus(bool on);
    void OnFocusChange() {}

    void SetText(const std::u16string& text);
    const std::u16string& GetText();
    const std::u16string& GetMirror() const { return m_mirror; }
    int GetTextBytes() const;
    // Byte positions in the interface's code page 949 text.
    void GetSelection(int& start, int& end);
    void SetSelection(int start, int end);
    bool IsModified();
    void SetModified(bool modified);
    bool IsComposing() const { return m_composing; }
    void SetMultiLine(int multiLine) { m_multiLine = multiLine ? 1 : 0; }
    int IsMultiLine() const { return m_multiLine; }
    void SetTextLimit(int limit);
    int GetTextLimit() const { return m_textLimit; }

    void SetInputAttributes(int noBlank, int korean, int numbersOnly, int lettersDigitsOnly, int english);
    void SetInputLimit(int limit);
    int GetInputLimit() const { return m_inputLimit; }
    void SetConversionMode(bool english);
    bool IsEnglishMode();
    int GetLanguageKind() const { return m_languageKind; }
    bool IsNumbersOnly() const { return m_numbersOnly != 0; }

    // Sends each character to the window as a character message, as if typed; the tags are
    // not moved meanwhile.
    void TypeText(const std::u16string& text);
    void InsertTag(const std::u16string& text, int value, int position);
    void AddTag(int start, int end, int value);
    void MoveOverTag(bool left);
    const std::vector<STag>& GetTags() const { return m_tags; }

    // The byte length in code page 949 of the first count characters of text.
    static int PrefixBytes(const std::u16string& text, size_t count);

private:
    static LRESULT HiddenEditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    bool NumericRule(WPARAM c, LPARAM lParam);
    bool ImeRule(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool ImeNotify(WPARAM command, LPARAM lParam, LRESULT& result);
    bool EnforceConversionMode();
    void ShowCandidateList();
    bool ArrowRule(WPARAM key, bool shift, bool force);
    bool BackspaceRule(WPARAM c);
    bool SelectionInsideTag() const;
    // Reads the window text without moving the tags (after the tag rules changed it).
    void ReadTextUnfollowed();
    void FollowTextChange(const std::u16string& before, const std::u16string& after);
    void RawSelection(int& start, int& end) const;

    HWND m_hWnd = nullptr;
    HWND m_hParent = nullptr;
    int m_multiLine = 0;
    bool m_composing = false;
    bool m_resultPending = false;
    bool m_candidatesOpen = false;
    bool m_sending = false;
    std::u16string m_mirror;
    HINSTANCE m_hInstance = nullptr;
    std::vector<uint8_t> m_candidateBuffer;
    std::vector<STag> m_tags;
    int m_noBlank = 0;
    int m_korean = 0;
    int m_numbersOnly = 0;
    int m_lettersDigitsOnly = 0;
    int m_english = 0;
    int m_inputLimit = 0;
    int m_languageKind = 1;
    WPARAM m_lastDirection = 0;
    int m_textLimit = kTextLimit;
};
