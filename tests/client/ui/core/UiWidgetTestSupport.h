#pragma once
// What the widget tests share: a recording painter that also measures text with fixed advances
// (so positions are exact), a clock the test moves, and a frame to put widgets in.
#include "UiWindowTestSupport.h"

#include "client/ui/core/UIXmlLayout.h"
#include "platform/os/Time.h"

#include <tinyxml.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Every paint as one line: "fill AARRGGBB" (whole window) or "fill AARRGGBB l,t,r,b",
// "text x,y <text>", "image <name> x,y", "tiled <name>"; prefixed "<window name>: " when the
// window has a name.
class RecordingPainter : public UIPaintRecorder
{
public:
    RecordingPainter() { SetUIPaintRecorder(this); }
    ~RecordingPainter() override { SetUIPaintRecorder(nullptr); }
    RecordingPainter(const RecordingPainter&) = delete;
    RecordingPainter& operator=(const RecordingPainter&) = delete;

    void OnFill(UIWindow* window, uint32_t argb, const RECT* rect) override
    {
        char line[96];
        if (rect)
            std::snprintf(line, sizeof line, "fill %08X %ld,%ld,%ld,%ld", argb, static_cast<long>(rect->left),
                          static_cast<long>(rect->top), static_cast<long>(rect->right),
                          static_cast<long>(rect->bottom));
        else
            std::snprintf(line, sizeof line, "fill %08X", argb);
        Add(window, line);
    }
    void OnText(UIWindow* window, int x, int y, const char* text, const UIFont&) override
    {
        Add(window, "text " + std::to_string(x) + "," + std::to_string(y) + " " + text);
    }
    void OnImage(UIWindow* window, const char* name, int x, int y, const RECT*) override
    {
        Add(window, std::string("image ") + name + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnImageTiled(UIWindow* window, const char* name, const RECT*) override
    {
        Add(window, std::string("tiled ") + name);
    }
    // Sizes given for whole texts first; else '.' is 3 wide, other single bytes 6, two-byte
    // characters 12; every text is 12 high.
    bool Measure(const char* text, int numBytes, const UIFont&, TextSize& size) override
    {
        const std::string s(text, static_cast<size_t>(std::max(0, numBytes)));
        auto given = sizes.find(s);
        if (given != sizes.end())
        {
            size = given->second;
            return true;
        }
        size = TextSize{0, 12};
        for (size_t i = 0; i < s.size(); ++i)
        {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80 && i + 1 < s.size())
            {
                size.cx += 12;
                ++i;
            }
            else
                size.cx += c == '.' ? 3 : 6;
        }
        return true;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    std::vector<std::string> lines;
    std::map<std::string, TextSize> sizes;

private:
    void Add(UIWindow* window, const std::string& line)
    {
        const char* name = window ? window->GetName() : "";
        lines.push_back(*name ? std::string(name) + ": " + line : line);
    }
};

// The program clock, moved by the test.
inline DWORD& WidgetTestNow()
{
    static DWORD now = 0;
    return now;
}

class UiWidgetFixture : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        WidgetTestNow() = 1000;
        OsSetTimeSource([]() { return WidgetTestNow(); });
        frame = AddFrame("frame", 0, 0, 400, 300);
        frame->paintRed = false;
        UIManager::Get()->SetRecording(true);
    }
    void TearDown() override
    {
        OsSetTimeSource(nullptr);
        UiWindowFixture::TearDown();
    }
    // Draws the widget alone and gives what it painted.
    std::vector<std::string> Paint(UIWindow* window)
    {
        painter.Take();
        window->Draw();
        return painter.Take();
    }
    // The calls of one name the manager recorded since the last look, as "a,b,text,c".
    std::vector<std::string> ManagerCalls(const char* name)
    {
        std::vector<std::string> out;
        for (const SUiCallRecord& r : UIManager::Get()->GetCalls())
            if (r.call == name)
                out.push_back(std::to_string(r.a) + "," + std::to_string(r.b) + "," + r.text + "," +
                              std::to_string(r.c));
        return out;
    }
    // A widget built from an "Object" element inside the frame.
    template <typename T>
    T* FromXml(const char* xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml);
        TiXmlElement* element = doc.RootElement();
        return element ? dynamic_cast<T*>(CreateControlFromXml(frame, element)) : nullptr;
    }
    // The widget saved, built again from what was saved, and saved again: both texts.
    template <typename T>
    std::pair<std::string, std::string> SaveReload(T* widget)
    {
        TiXmlElement first("Frame");
        widget->SaveTreeXml(&first);
        TiXmlPrinter p1;
        first.FirstChildElement()->Accept(&p1);
        T* again = FromXml<T>(p1.CStr());
        if (!again)
            return {p1.CStr(), ""};
        TiXmlElement second("Frame");
        again->SaveTreeXml(&second);
        TiXmlPrinter p2;
        second.FirstChildElement()->Accept(&p2);
        return {p1.CStr(), p2.CStr()};
    }

    RecordingPainter painter;
    TestUIFrame* frame = nullptr;
};
