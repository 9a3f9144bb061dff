#pragma once
// A control the pointer passes through: left presses, releases and double clicks, moves, the
// wheel and the pointer leaving go on to the parent in the parent's coordinates, so a picture or
// a text laid over a window or a list does not swallow its input. A control that does more on
// one of them overrides it and calls this one.
#include "client/ui/core/UIControl.h"

class UIPassThroughControl : public UIControl
{
public:
    void OnLButtonDown(int x, int y) override
    {
        if (m_parent)
            m_parent->OnLButtonDown(x + m_x, y + m_y);
    }
    void OnLButtonDblClk(int x, int y) override
    {
        if (m_parent)
            m_parent->OnLButtonDblClk(x + m_x, y + m_y);
    }
    void OnLButtonUp(int x, int y) override
    {
        if (m_parent)
            m_parent->OnLButtonUp(x + m_x, y + m_y);
    }
    void OnMouseMove(int x, int y) override
    {
        if (m_parent)
            m_parent->OnMouseMove(x + m_x, y + m_y);
    }
    void OnMouseLeave() override
    {
        if (m_parent)
            m_parent->OnMouseLeave();
    }
    void OnMouseWheel(int x, int y, int delta) override
    {
        if (m_parent)
            m_parent->OnMouseWheel(x + m_x, y + m_y, delta);
    }
};
