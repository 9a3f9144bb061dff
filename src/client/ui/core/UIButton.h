#pragma once
// The base of the buttons: turns mouse input into clicks. A press takes the capture; a release
// inside reports the command id to the parent (message 0) and runs "OnClick". While held, an
// auto-repeating button clicks again every interval; a drag-enabled one raises "OnDragStart"
// when the pointer leaves it pressed. The tooltip text shows while the pointer rests on it.
#include "client/ui/core/UIControl.h"

#include <string>

enum ButtonState
{
    BUTTON_NORMAL = 0,
    BUTTON_OVER = 1,
    BUTTON_PUSHED = 2,
    BUTTON_PUSHED_OUT = 3,
};

class UIButton : public UIControl
{
public:
    void CreateLuaObject() override {}
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override { OnLButtonDown(x, y); }
    void OnLButtonUp(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonDblClk(int x, int y) override { OnRButtonDown(x, y); }
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    void OnMouseWheel(int x, int y, int delta) override;
    void LoadClassXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;
    void PreDraw() override {}
    void Draw() override = 0;
    using UIControl::Create;

    void Enable(bool enable);
    bool IsEnabled() const { return !m_bDisabled; }
    void SetCommandId(int id) { m_commandId = id; }
    int GetCommandId() const { return m_commandId; }
    void SetDesc(const char* text) { m_desc = text ? text : ""; }
    const std::string& GetDesc() const { return m_desc; }
    ButtonState GetState() const { return m_state; }
    void SetAutoClick(bool on, float interval)
    {
        m_bAutoClick = on;
        m_autoClickTime = interval;
    }
    void SetEnableDrag(bool on) { m_bEnableDrag = on; }

protected:
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    void Click();

    int m_commandId = 0;
    ButtonState m_state = BUTTON_NORMAL;
    bool m_bDisabled = false;
    // The press or the last repeat, in milliseconds of the clock; the interval in seconds.
    uint32_t m_lastClickTime = 0;
    float m_autoClickTime = 0.0f;
    bool m_bAutoClick = false;
    bool m_bEnableDrag = false;
    std::string m_desc;
};
