#pragma once
// A picture with an optional tooltip: the icon image while the toggle is on, else the
// wallpaper; a pink placeholder when neither loads. Scripts set the image and the text.
#include "client/ui/core/UIControl.h"

#include <string>

class UIIcon : public UIControl
{
public:
    void CreateLuaObject() override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    void LoadWindowXml(TiXmlElement* element) override { LoadControlXml(element); }
    // "UIIcon": "text", "imagename" (turns the toggle on) and one wallpaper.
    UI_DECLARE_LAYOUT(UIControl);

    void SetText(const char* text);
    const std::string& GetText() const { return m_text; }
    void SetIconImage(const char* fileName);
    void ClearIconImage();
    void SetToggle(bool toggle);
    bool GetToggle() const { return m_toggle; }
    UIWallpaperImage& GetWallpaper() { return m_wallpaper; }
    UIImage& GetIconImage() { return m_iconImage; }

private:
    UIWallpaperImage m_wallpaper;
    UIImage m_iconImage;
    std::string m_text;
    bool m_toggle = false;
};
