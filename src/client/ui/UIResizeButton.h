#pragma once
// A drag handle drawn with three images (normal, hover, pressed); while pressed every pointer
// move is reported to the parent (message 52 with the number in the handle's name and the x),
// which resizes what the handle stands for.
#include "client/ui/core/UIControl.h"

class UIResizeButton : public UIControl
{
public:
    static constexpr int RESIZE_MESSAGE = 52;

    void CreateLuaObject() override {}
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    void LoadWindowXml(TiXmlElement* element) override { LoadControlXml(element); }
    // "UIResizeButton": "widthsize" (unused) and "imagename1".."3".
    UI_DECLARE_LAYOUT(UIControl);

    int GetState() const { return m_state; }
    bool IsPressed() const { return m_bPressed; }
    UIImage& GetImage(int index) { return m_images[index]; }

private:
    UIImage m_images[3];
    int m_state = 0;
    bool m_bPressed = false;
};
