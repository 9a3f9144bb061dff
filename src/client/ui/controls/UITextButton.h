#pragma once
// A button with a caption: pressed and released over it, it runs its "OnClick" handler and
// tells its parent its command id (message 0).
#include "client/ui/core/UIControl.h"

#include <string>

class UITextButton : public UIControl
{
public:
    UITextButton() = default;
    ~UITextButton() override = default;

    void CreateLuaObject() override;
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    // The "UITextButton" element: "buttontext" and the first "Font".
    void LoadClassXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void SetButtonText(const char* text);
    const std::string& GetButtonText() const { return m_text; }
    void SetColorBytes(uint8_t r, uint8_t g, uint8_t b);
    void SetCommandId(int id) { m_commandId = id; }
    int GetCommandId() const { return m_commandId; }
    void Enable(bool enable);
    bool IsEnabled() const { return m_bEnabled; }

private:
    std::string m_text;
    UIFont m_font;
    int m_commandId = 0;
    bool m_bEnabled = true;
    bool m_bPressed = false;
};
