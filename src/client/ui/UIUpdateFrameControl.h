#pragma once
// An invisible control that gives its parent a per-frame update: the manager's updater list
// calls its Process, which it passes to the parent (a layout frame then runs "OnProcess").
#include "client/ui/core/UIControl.h"

class UIUpdateFrameControl : public UIControl
{
public:
    ~UIUpdateFrameControl() override;

    void CreateLuaObject() override;
    void Draw() override {}
    int Process(float elapsed) override;
    // It reads and writes nothing, not even the common parts.
    void LoadWindowXml(TiXmlElement*) override {}
    void LoadClassXml(TiXmlElement*) override {}
    void SaveXml(TiXmlElement*) override {}
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
};
