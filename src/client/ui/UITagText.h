#pragma once
// A link or inline picture of a rich text: the item record a link stands for, the text the
// owner draws for it and the font it is drawn in. The rich text creates it as a child of the
// window it lays out into and moves it to where its piece is drawn. Resting the pointer on an
// item link shows the item's tooltip; a click with Shift held hands the link to the chat input.
#include "client/game/ItemData.h"
#include "client/ui/core/UIWallpaper.h"

#include <string>

class UITagText : public UIWallpaper
{
public:
    ~UITagText() override;

    // A tag always receives the mouse.
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
    void OnLButtonDown(int, int) override {}
    void OnRButtonDown(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnLButtonDblClk(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave() override;
    // Made by code only: no layout element.
    void LoadWindowXml(TiXmlElement*) override {}
    void LoadClassXml(TiXmlElement*) override {}
    void SaveXml(TiXmlElement*) override {}

    void SetTag(const SItemData& item, const std::string& text, const UIFont& font);
    const SItemData& GetItemData() const { return m_linkRecord; }
    const std::string& GetText() const { return m_linkText; }
    const UIFont& GetFont() const { return m_linkFont; }
    // The "item:" tag of the link's record, appended.
    void AppendLinkTag(std::string& out) const;

private:
    void ShowTooltip();

    SItemData m_linkRecord;
    std::string m_linkText;
    UIFont m_linkFont;
};
