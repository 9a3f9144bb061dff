#pragma once
// A container that shows one of its pages at a time; a press in a page's click area selects it.
#include "client/ui/core/UIControl.h"

#include <deque>

class UITabpage;

class UITab : public UIControl
{
public:
    void CreateLuaObject() override {}
    UI_DECLARE_LAYOUT(UIControl);
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    int SendUIMessage(UIWindow*, int, intptr_t, intptr_t) override { return 0; }
    void BringToTop() override;
    int OnResized() override;

    void SetNumTab(int count);
    void CollectPages();
    void SetPage(UITabpage* page, int index);
    void SetCurTab(int index);
    void SetWallpaper(const char* fileName, int x, int y, bool tile);
    int GetCurTab() const { return m_curTab; }
    int GetNumTab() const { return m_numTab; }
    UITabpage* GetPage(int index) const;

private:
    void ShowCurrentOnly();

    UIWallpaperImage m_wallpaper;
    int m_numTab = 0;
    int m_curTab = -1;
    std::deque<RECT> m_tabInfos;
    std::deque<UITabpage*> m_pages;
};
