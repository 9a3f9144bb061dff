#pragma once
// The pop-up menu (window 1): a frame read from "menu.xml" with a column of rows and separator
// lines. A press on a row reports its number to the menu's owner (message 45) and closes it.
#include "client/ui/core/UIXmlFrame.h"

#include <list>
#include <string>

class UIMenuItem;
class UIMenuItemSeperator;

class UIMenu : public UIXmlFrame
{
public:
    UIMenu();
    ~UIMenu() override;

    void Draw() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void OnLButtonDblClk(int x, int y) override { OnLButtonDown(x, y); }
    void OnMouseWheel(int, int, int) override {}
    void OnMouseLeave() override {}
    void ReadFrameXml(TiXmlElement* root) override;
    void OnXmlLoaded(TiXmlElement* root) override;
    void WriteFrameXml(TiXmlElement* root) override;

    void Open(int x, int y, int unused);
    void AddItem(const char* text);
    UIMenuItemSeperator* AddSeparator();
    void ClearItems();
    void SetAddDummyList(int count);

    const std::list<UIMenuItem*>& GetItems() const { return m_items; }
    const std::list<UIMenuItemSeperator*>& GetSeparators() const { return m_separators; }

private:
    int NextRowY() const;
    void MakeTemplates();

    UIWallpaperImage m_wallpaper;
    UIColor m_bgColor;
    int m_lineHeight = 20;
    // As the layout gave it: 0 until "adddummylist" or SetAddDummyList sets it.
    int m_dummyCount = 0;
    int m_itemOffsetX = 0;
    int m_itemOffsetY = 0;
    std::list<UIMenuItem*> m_items;
    std::list<UIMenuItemSeperator*> m_separators;
    TiXmlElement* m_itemElem = nullptr;
    TiXmlElement* m_separatorElem = nullptr;
};
