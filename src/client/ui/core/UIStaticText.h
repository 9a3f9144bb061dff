#pragma once
// A one-line text label in one font: the least the icons and the buff set need of it (its
// text, its font and its layout element "UIStaticText" with "text" and the first "Font").
#include "client/ui/core/UIControl.h"

#include <string>

class UIStaticText : public UIControl
{
public:
    UIStaticText() = default;
    ~UIStaticText() override = default;

    void CreateLuaObject() override;
    void Draw() override;
    void LoadClassXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    // An equal text changes nothing; another is shown at the next draw.
    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    const UIFont& GetFont() const { return m_font; }
    void SetFont(const UIFont& font);

private:
    std::string m_text;
    UIFont m_font;
};
