#pragma once
// A link or inline picture of a rich text: the item record a link stands for, the text it
// shows and the font it is shown in. The rich text creates it as a child of the window it lays
// out into and moves it to where its piece is drawn.
#include "client/game/ItemData.h"
#include "client/ui/core/UIWallpaper.h"

#include <string>

class UITagText : public UIWallpaper
{
public:
    UITagText() = default;
    ~UITagText() override = default;

    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void SetTagData(const SItemData& item, const std::string& text, const UIFont& font);
    const SItemData& GetItemData() const { return m_itemData; }
    const std::string& GetText() const { return m_text; }
    const UIFont& GetFont() const { return m_font; }

private:
    SItemData m_itemData;
    std::string m_text;
    UIFont m_font;
};
