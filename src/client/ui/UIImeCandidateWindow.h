#pragma once
// The interface's IME candidate window: one page of Hanja candidates, numbered from 1, with
// the page's place in the whole list. There is one at a time, made on first use.
#include "client/ui/core/UIFrame.h"
#include "client/ui/core/UIHiddenEdit.h"

#include <string>
#include <vector>

class UIImeCandidateWindow : public UIFrame
{
public:
    ~UIImeCandidateWindow() override;
    // The single instance, made (not yet created) when there is none.
    static UIImeCandidateWindow* GetInstance();
    static bool HasInstance();

    // 47: show the page (a: a pointer to the SImeCandidatePage); 48: close.
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    // The window sizes itself to its page: nothing to run.
    int OnResized() override { return 0; }

    const std::vector<std::string>& GetCandidates() const { return m_page.texts; }
    int GetPageStart() const { return m_page.pageStart; }
    int GetTotal() const { return m_page.total; }

private:
    UIImeCandidateWindow() = default;
    SImeCandidatePage m_page;
    UIFont m_font;
};
