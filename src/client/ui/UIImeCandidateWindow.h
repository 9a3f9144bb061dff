#pragma once
// The interface's IME candidate window at the top right of the screen: one line of the input
// method's current page of candidates, each numbered from 1, over a background that shows
// whether pages come before or after it. There is one at a time, made on first use; the
// interface manager drives it with commands 20 (a page) and 21 (closed). Built from a layout
// it may hold a candidate list that shows the page as rows.
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIXmlFrame.h"

#include <string>
#include <vector>

class UIImeCandidateListBox;
class UIStaticText;
class UIWallpaper;

// Show a page (a: the SImeCandidatePage) and close the window.
constexpr int32_t UIMSG_IME_CANDIDATES_SHOW = 47;
constexpr int32_t UIMSG_IME_CANDIDATES_HIDE = 48;

class UIImeCandidateWindow : public UIXmlFrame
{
public:
    ~UIImeCandidateWindow() override;
    // The single instance, made (not yet created) when there is none.
    static UIImeCandidateWindow* GetInstance();
    static bool HasInstance();

    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    // The background picture of the "UIXmlFrame" child element.
    void OnXmlLoaded(TiXmlElement* root) override;
    void WriteFrameXml(TiXmlElement* root) override;
    // The frame in code: a background picture and the line's text control.
    virtual void CreateDefault(int x, int y, int width, int height);

    const std::vector<std::string>& GetCandidates() const { return m_page.texts; }
    int GetPageStart() const { return m_page.pageStart; }
    int GetTotal() const { return m_page.total; }
    const std::string& GetCandidateLine() const { return m_candidateLine; }
    UIWallpaper* GetBackground() const { return m_background; }
    UIStaticText* GetTextControl() const { return m_textControl; }
    // The background picture for a page.
    static const char* BackgroundFor(const SImeCandidatePage& page);

    // A layout's "UIImeCandidateListBox" named "candidate", which shows the page too.
    UIImeCandidateListBox* CandidateList();

private:
    UIImeCandidateWindow() = default;

    UIWallpaperImage m_wallpaper;
    UIWallpaper* m_background = nullptr;
    UIStaticText* m_textControl = nullptr;
    std::string m_candidateLine;
    SImeCandidatePage m_page;
};
