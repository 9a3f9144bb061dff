#pragma once
// The developer console window: the console history in a fixed-pitch font, an input line at the
// bottom and a scroll bar at the right. Enter runs the input line as a console command.
#include "client/ui/core/SUtil.h"
#include "client/ui/core/UIFrame.h"

class UISingleLineEditControl;
class UIScrollbar;

class UIConsole : public UIFrame
{
public:
    static constexpr int INPUT_HEIGHT = 32;
    static constexpr int SCROLLBAR_WIDTH = 24;
    static constexpr int WHEEL_LINES = 3;

    UIConsole();

    void CreateLuaObject() override {}
    int Create(int x, int y, int width, int height) override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    int Process(float) override { return 1; }
    void OnLButtonDown(int, int) override { BringToTop(); }
    void OnMouseWheel(int x, int y, int delta) override;
    int OnResized() override;

    // A line was added to the history: the view follows the newest line when it showed it.
    void Refresh();
    void SetBackgroundColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
    const UIColor& GetBackgroundColor() const { return m_backColor; }

    void ScrollLines(int lines);
    int GetFirstVisibleLine() const { return m_firstVisibleLine; }
    int GetVisibleLines() const { return m_visibleLines; }
    UISingleLineEditControl* GetInputLine() const { return m_pInput; }

private:
    void ComputeVisibleLines();
    void UpdateScrollbar();
    void RunInputLine();

    int m_firstVisibleLine = 0;
    int m_lineHeight = 32;
    int m_visibleLines = 1;
    UISingleLineEditControl* m_pInput = nullptr;
    UIScrollbar* m_pScrollbar = nullptr;
    UIColor m_backColor;
    UIFont m_font;
};
