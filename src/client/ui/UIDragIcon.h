#pragma once
// The window that follows the pointer while an item or skill is dragged: it shows the dragged
// object's icon and lets every hit through to what lies below it.
#include "client/ui/core/UIFrame.h"

class UIDragIcon : public UIFrame
{
public:
    UIDragIcon() { m_bIgnoreHitTest = true; }

    void CreateLuaObject() override {}
    int Create(int x, int y, int width, int height) override;
    using UIFrame::Create;
    void Draw() override;
    void OnLButtonDown(int, int) override {}

    // The icon's picture, loaded when it is first drawn.
    void SetIcon(const char* fileName) { m_icon.SetImage(fileName, false); }
    void SetTypeId(int) {}
    UIImage& GetIcon() { return m_icon; }

private:
    UIImage m_icon;
};
