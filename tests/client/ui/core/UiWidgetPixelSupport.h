#pragma once
// What the widget tests share: a frame that keeps its pixels, solid test pictures below
// "data\ui\", pixels read in a control's own coordinates, and a layout round trip.
#include "UiWindowTestSupport.h"

#include "client/ui/core/UIXmlLayout.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>
#include <vector>

class UiWidgetPixelFixture : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        frame = AddFrame("frame", 0, 0, 400, 300);
        frame->paintRed = false;
    }
    void TearDown() override
    {
        UIManager::Get()->Clear();
        UiWindowFixture::TearDown();
    }
    // A picture of one colour, named "<name>.tga" below the interface folder.
    std::string Solid(const std::string& name, int w, int h, uint32_t argb)
    {
        WriteTga("data/ui/" + name + ".tga", w, h, std::vector<uint32_t>(size_t(w) * size_t(h), argb));
        return name + ".tga";
    }
    // Clears the frame's surface to 0 and redraws everything invalidated.
    void Paint()
    {
        UIDeviceManager::Get()->FillRect(frame->GetSurfaceId(), nullptr, 0);
        frame->Invalidate();
        UIManager::Get()->Draw(nullptr);
    }
    uint32_t Pixel(UIWindow* window, int x, int y)
    {
        int sx = 0;
        int sy = 0;
        window->GetSurfaceOffset(sx, sy);
        return UIDeviceManager::Get()->GetPixel(window->GetSurfaceId(), sx + x, sy + y);
    }
    // The "Object" element a control saves.
    static std::string Saved(UIWindow* window)
    {
        TiXmlElement object("Object");
        window->SaveXml(&object);
        TiXmlPrinter printer;
        printer.SetIndent("");
        printer.SetLineBreak("");
        object.Accept(&printer);
        return printer.CStr();
    }
    static TiXmlElement Parsed(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        return *document.RootElement();
    }

    TestUIFrame* frame = nullptr;
};
