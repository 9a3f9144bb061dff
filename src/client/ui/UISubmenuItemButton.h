#pragma once
// An entry of the sub-menu: an image button with a menu id and a caption laid over it (or, for a
// picture entry, only an icon). A left release reports the menu id to the sub-menu (58).
#include "client/ui/core/UIImageButton.h"

class UIStaticText;
class UIWallpaper;

class UISubmenuItemButton : public UIImageButton
{
public:
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void OnLButtonUp(int x, int y) override;

    // The caption over the button, which takes the size of its first image; nothing when that
    // image has no name.
    void CreateCaption(TiXmlElement* element);
    // The icon of a picture entry; the button takes the size of its picture.
    void CreateIcon(TiXmlElement* element);
    void SetCaptionText(const char* text);
    UIStaticText* GetCaption() const { return m_caption; }
    UIWallpaper* GetIcon() const { return m_icon; }

    int m_menuId = 0;

private:
    // The tagged one-line text when the factory has it, else the plain one it derives from.
    UIStaticText* m_caption = nullptr;
    UIWallpaper* m_icon = nullptr;
};
