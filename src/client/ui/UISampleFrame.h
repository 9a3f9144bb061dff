#pragma once
// The developer's sample frame: one control of each basic kind, built in code on four tab
// pages, a test bed for the controls and, saved by the layout writer, a template for new
// layouts. Enter in its edit asks a yes/no question with the typed text.
#include "client/ui/core/UIXmlFrame.h"

class UISingleLineEditControl;
class UITab;

class UISampleFrame : public UIXmlFrame
{
public:
    // Command 3 deletes the frame; Enter in the edit (27) opens a yes/no box with its text.
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    int Process(float elapsed) override;
    void OnMessageBoxReturn(UIWindow* box, int messageId, int result) override;
    // The background picture of the "UIXmlFrame" child element.
    void OnXmlLoaded(TiXmlElement* root) override;
    void WriteFrameXml(TiXmlElement* root) override;

    // The frame (0, 0, 800, 600) named "sampleframe" and its controls.
    void BuildControls();
    UISingleLineEditControl* GetEditControl() const { return m_editControl; }
    UITab* GetTab() const { return m_tab; }

    // The command id of the "X" button.
    static constexpr int kCloseCommand = 3;

private:
    void BuildFirstPage(UIWindow* page);
    void BuildSecondPage(UIWindow* page);
    void BuildThirdPage(UIWindow* page);
    void BuildFourthPage(UIWindow* page);

    UIWallpaperImage m_wallpaper;
    UISingleLineEditControl* m_editControl = nullptr;
    UITab* m_tab = nullptr;
};
