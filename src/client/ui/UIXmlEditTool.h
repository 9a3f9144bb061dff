#pragma once
// The developer's layout tool (frame type 1): buttons and name fields that drive the layout
// reader and writer through the interface manager: build the sample frame and save it, re-save
// a layout in the writer's form, load a layout into the kept re-save frame and save that.
#include "client/ui/core/UIXmlFrame.h"

class UISingleLineEditControl;
class UIStaticText;

class UIXmlEditTool : public UIXmlFrame
{
public:
    // The buttons' command ids.
    static constexpr int kCommandClose = 3;
    static constexpr int kCommandMakeSample = 4;
    static constexpr int kCommandResave = 5;
    static constexpr int kCommandSaveResave = 6;
    static constexpr int kCommandLoadResave = 7;

    UI_DECLARE_WINDOW;
    int Process(float elapsed) override;
    void OnXmlLoaded(TiXmlElement* root) override;
    void WriteFrameXml(TiXmlElement* root) override;

    // Reads the tool's own layout; the layout places the window.
    bool Load(int x, int y);

    UISingleLineEditControl* GetSampleNameEdit() const { return m_sampleNameEdit; }
    UISingleLineEditControl* GetResaveNameEdit() const { return m_resaveNameEdit; }
    UISingleLineEditControl* GetLoadResaveNameEdit() const { return m_loadResaveNameEdit; }
    UISingleLineEditControl* GetSaveResaveNameEdit() const { return m_saveResaveNameEdit; }
    UIStaticText* GetLastLoadedText() const { return m_lastLoadedText; }

private:
    void RunCommand(int command);

    UISingleLineEditControl* m_sampleNameEdit = nullptr;
    UISingleLineEditControl* m_resaveNameEdit = nullptr;
    UISingleLineEditControl* m_loadResaveNameEdit = nullptr;
    UISingleLineEditControl* m_saveResaveNameEdit = nullptr;
    UIStaticText* m_lastLoadedText = nullptr;
};
