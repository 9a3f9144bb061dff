#pragma once
// The game's pop-up menu ("UISubmenu.xml"): a column of entry buttons over a nine-piece
// background, shown at a point with one of the menu sets of the menu table. Entries are added
// once; each opening shows the ones of its set.
#include "client/ui/core/UIXmlFrame.h"

#include <vector>

class UISubmenuItemButton;
class UIWallpaperTiled;

class UISubmenu : public UIXmlFrame
{
public:
    UISubmenu();
    ~UISubmenu() override;

    UI_DECLARE_WINDOW;
    void OnMouseMove(int, int) override {}
    void OnMouseLeave() override {}
    void ReadFrameXml(TiXmlElement* root) override;
    void OnXmlLoaded(TiXmlElement* root) override;
    void WriteFrameXml(TiXmlElement* root) override { UIXmlFrame::WriteFrameXml(root); }

    // A negative id is a picture entry that cannot be clicked; null without the layout's
    // "UISubmenu" element.
    UISubmenuItemButton* AddEntry(int menuId, const char* caption, const char* image1, const char* image2,
                                  const char* image3, const char* image4, const char* image5);
    // The menu script's calls: an item per entry of the menu table, then every item made since
    // the last reset detached and hidden with the menu, until it opens with a set.
    UISubmenuItemButton* AddMenuItem(int index, const char* text, const char* image1, const char* image2,
                                     const char* image3, const char* image4, const char* image5)
    {
        return AddEntry(index, text, image1, image2, image3, image4, image5);
    }
    void ResetItems() { ClearColumn(); }
    void Open(int x, int y, int setIndex);
    void Close();

    const std::vector<UISubmenuItemButton*>& GetEntries() const { return m_entries; }
    const std::vector<UISubmenuItemButton*>& GetShownEntries() const { return m_shown; }
    UIWallpaperTiled* GetBackground() const { return m_background; }
    // The most entries a menu holds; more are refused with a report.
    static constexpr size_t MAX_ENTRIES = 256;

private:
    void ClearColumn();
    TiXmlElement* EntryElement() const;

    UIWallpaperTiled* m_background = nullptr;
    std::vector<UISubmenuItemButton*> m_entries;
    std::vector<UISubmenuItemButton*> m_shown;
    TiXmlElement* m_layout = nullptr;
    int m_drawOffsetX = 0;
    int m_drawOffsetY = 0;
};
