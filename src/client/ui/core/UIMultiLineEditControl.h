#pragma once
// The text area: an edit control whose text has several lines, separated by carriage return
// and line feed, shown one line height apart and scrolled by whole lines. Enter and Tab typed
// into it go into the text. Positions count a line break as 2, in bytes inside the control
// and in characters towards the hidden edit window.
#include "client/ui/core/UIEditControl.h"

#include <deque>
#include <string>

class UIMultiLineEditControl : public UIEditControl
{
public:
    UIMultiLineEditControl();

    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    int Process(float elapsed) override;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadWindowXml(TiXmlElement* element) override;
    UI_DECLARE_LAYOUT(UIControl);
    void DrawCaret() override;
    void DrawSelection() override;
    int GetCharIndexAt(int x, int y) override;
    void SyncText() override;
    void SyncSelection() override;
    void OnTextMouseDown(int x, int y) override;
    void OnTextMouseMove(int x, int y) override;
    void OnTextMouseUp(int x, int y) override;
    void SetText(const char* text) override;

    int Scroll(int n);
    void SetFirstLine(int n);
    void EnsureCaretVisible();
    // (line, byte column) of a byte position; positions past the text stand at its end.
    void PosToLineColumn(int pos, int& line, int& column) const;
    int GetFirstLine() const { return m_firstLine; }
    int GetLineCount() const { return static_cast<int>(m_lineTextDeque.size()); }
    int GetVisibleLineCount() const { return m_visibleLines; }
    int GetLineHeight() const { return m_lineHeight; }
    const std::deque<std::string>& GetLines() const { return m_lineTextDeque; }
    int GetEndLine() const { return m_endLine; }
    int GetEndColumn() const { return m_endColumn; }

    UIColor m_backColor;
    UIWallpaperImage m_backImage;

private:
    void SplitLines();
    // Characters (UTF-16 units) from the start of the text to (line, byte column).
    int LineColumnToChars(int line, int column) const;
    void SetHiddenEnd(int line, int column, bool extend);
    void MoveLineEdge(bool end, bool extend);
    void MovePage(int direction, bool extend);
    void MoveLine(int direction, bool extend);
    void MoveTextEdge(bool end, bool extend);
    void NotifyParent();

    std::deque<std::string> m_lineTextDeque;
    int m_anchorLine = 0;
    int m_anchorColumn = 0;
    int m_endLine = 0;
    int m_endColumn = 0;
    int m_anchorY = 0;
    int m_endY = 0;
    int m_caretY = 0;
    int m_firstLine = 0;
    int m_lineHeight = 20;
    int m_visibleLines = 1;
};
