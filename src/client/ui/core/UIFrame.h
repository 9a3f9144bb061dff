#pragma once
// The base of top-level windows: owns its surface, raises itself when pressed, can be dragged
// with the mouse and moves the surfaces of its whole tree when it moves.
#include "client/ui/core/UIWindow.h"

class UIFrame : public UIWindow
{
public:
    void CreateLuaObject() override {}
    int Create(int x, int y, int width, int height) override;
    // A plain frame paints its clip opaque red.
    void Draw() override;
    int Process(float) override { return 1; }
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override { OnLButtonDown(x, y); }
    void OnLButtonUp(int, int) override { EndDragMove(); }
    void OnMouseMove(int x, int y) override { DragMove(x, y); }
    void BringToTop() override;
    void SendToBack() override;
    void SaveXml(TiXmlElement*) override;
    void OnHided() override {}
    void Move(int x, int y) override;
    int OnInit() override { return 0; }
    int OnExit() override { return 0; }
    int OnMoveStart() override { return 0; }
    int OnMoveEnd() override { return 0; }

    void SetDragMove(bool flag) { m_bDragMove = flag; }
    bool IsDragMove() const { return m_bDragMove; }
    void StartDragMove(int x, int y);
    void DragMove(int x, int y);
    void EndDragMove();

protected:
    int m_dragStartX = 0;
    int m_dragStartY = 0;
    int m_dragMouseX = 0;
    int m_dragMouseY = 0;
    bool m_bDragMove = true;
};
