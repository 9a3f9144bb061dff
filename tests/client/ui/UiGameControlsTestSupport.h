#pragma once
// What the tests of the game slots, gauges and lists share: the widget fixture (recording
// painter with fixed glyph widths, a recorded interface manager) with a frame whose script host
// logs each handler that runs, and the surface quad of a control with its own rendered surface.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/core/UIDeviceManager.h"
#include "client/util/DataPath.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiScreenElementsData.h"

#include <string>
#include <vector>

// A frame that logs "run <handler text>" for every script handler of its controls.
class HandlerLogFrame : public TestUIFrame
{
public:
    using TestUIFrame::TestUIFrame;
    int RunEventScript(UIWindow*, const UIRegisteredControls*, const char* handler) override
    {
        UiWindowLog().push_back(std::string("run ") + handler);
        return 1;
    }
};

class UiGameControlsFixture : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
        host = new HandlerLogFrame("host");
        host->Create(0, 0, 400, 300);
        host->paintRed = false;
        UIManager::Get()->AddWindow(host);
        TakeLog();
    }
    void TearDown() override
    {
        UIManager::Get()->Clear();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        UiWidgetFixture::TearDown();
    }
    // A layout file the interface reads by its name.
    void WriteLayout(const std::string& name, const std::string& xml) { folder.Write("data/ui/uixml/" + name, xml); }
    // Each event's handler is its own name, so the log shows "run OnClick" and the like.
    static void Handle(UIControl* control, std::initializer_list<const char*> events)
    {
        for (const char* e : events)
        {
            control->m_handlers[e] = e;
            control->m_registeredControls[e];
        }
    }
    // Only the handler lines of the log.
    std::vector<std::string> TakeRuns()
    {
        std::vector<std::string> runs;
        for (const std::string& line : TakeLog())
            if (line.rfind("run ", 0) == 0)
                runs.push_back(line.substr(4));
        return runs;
    }
    // The x, y of the four corners of a control's own rendered quad.
    static std::vector<float> Corners(UIWindow* window)
    {
        std::vector<float> out;
        NiScreenElements* element = UIDeviceManager::Get()->GetRenderedElement(window->GetSurfaceId());
        if (!element)
            return out;
        const NiPoint3* v = element->GetScreenElementsData()->GetVertices();
        for (int k = 0; k < 4; ++k)
        {
            out.push_back(v[k].x);
            out.push_back(v[k].y);
        }
        return out;
    }
    // Saved, built again from what was saved in the given parent, and saved again.
    template <typename T>
    std::pair<std::string, std::string> SaveReloadIn(UIWindow* parent, T* widget)
    {
        TiXmlElement first("Frame");
        widget->SaveTreeXml(&first);
        TiXmlPrinter p1;
        first.FirstChildElement()->Accept(&p1);
        TiXmlDocument doc;
        doc.Parse(p1.CStr());
        T* again = doc.RootElement() ? dynamic_cast<T*>(CreateControlFromXml(parent, doc.RootElement())) : nullptr;
        if (!again)
            return {p1.CStr(), ""};
        TiXmlElement second("Frame");
        again->SaveTreeXml(&second);
        TiXmlPrinter p2;
        second.FirstChildElement()->Accept(&p2);
        return {p1.CStr(), p2.CStr()};
    }

    HandlerLogFrame* host = nullptr;

private:
    std::string m_xmlPath;
};
