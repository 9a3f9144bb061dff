#pragma once
// The resize grip: a picture in a corner of a window; dragging it with the left button resizes
// the parent in whole steps between a smallest and a largest size.
#include "client/ui/core/UIControl.h"

class UIDrag : public UIControl
{
public:
    void CreateLuaObject() override;
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    UI_DECLARE_LAYOUT(UIControl);
    void PreDraw() override {}

    void SetPicture(const char* fileName) { m_picture.SetImage(fileName ? fileName : "", false); }
    // Only a pair with a step that is not 0; a step is at least one pixel.
    void SetSteps(int stepX, int stepY);
    void TakeDeltas(int& width, int& height)
    {
        width = m_deltaWidth;
        height = m_deltaHeight;
        m_deltaWidth = m_deltaHeight = 0;
    }
    bool IsDragging() const { return m_bDragging; }
    int GetLastX() const { return m_lastX; }

private:
    UIImage m_picture;
    bool m_bDragging = false;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_maxWidth = 800;
    int m_maxHeight = 600;
    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_deltaWidth = 0;
    int m_deltaHeight = 0;
    int m_stepX = 30;
    int m_stepY = 30;
};
