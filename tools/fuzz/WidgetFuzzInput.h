#pragma once
// One fuzz input for the controls: a layout document, then after a line "--input--" mouse
// events, four bytes each (kind, x, y, amount), sent to the window under the point as the
// interface manager would; after that the frame is drawn, written out and read back.
#include "client/ui/UIGameFrame.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIXmlFrame.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

inline void RunWidgetFuzzEvent(UIWindow* frame, uint8_t kind, int x, int y, int amount)
{
    UIWindow* target = UIManager::Get()->GetCapture();
    if (!target)
        target = frame->HitTest(x, y);
    if (!target)
        return;
    int wx = x;
    int wy = y;
    target->ScreenToClient(wx, wy);
    switch (kind % 9)
    {
    case 0: target->OnLButtonDown(wx, wy); break;
    case 1: target->OnLButtonUp(wx, wy); break;
    case 2: target->OnMouseMove(wx, wy); break;
    case 3: target->OnMouseHover(wx, wy); break;
    case 4: target->OnMouseWheel(wx, wy, amount - 128); break;
    case 5: target->OnRButtonDown(wx, wy); break;
    case 6: target->OnRButtonUp(wx, wy); break;
    case 7: target->OnLButtonDblClk(wx, wy); break;
    default: target->OnMouseLeave(); break;
    }
}

inline void RunWidgetFuzzInput(const char* data, size_t size)
{
    const std::string input(data, size);
    const size_t split = input.find("\n--input--\n");
    const std::string layout = input.substr(0, split);
    const std::string events = split == std::string::npos ? std::string() : input.substr(split + 11);

    const bool createdManager = !UIManager::IsCreated();
    if (createdManager)
        UIManager::Create();
    UIManager* ui = UIManager::Get();
    auto* frame = new UIGameFrame;
    frame->LoadXmlFromMemory(layout.data(), layout.size(), "fuzz.xml");
    ui->AddWindow(frame);
    for (size_t i = 0; i + 4 <= events.size() && i < 4096; i += 4)
    {
        const auto* e = reinterpret_cast<const uint8_t*>(events.data() + i);
        // Points around the frame, a little outside it too.
        RunWidgetFuzzEvent(frame, e[0], frame->GetX() + e[1] * 2 - 16, frame->GetY() + e[2] * 2 - 16, e[3]);
        if (e[0] % 16 == 15)
            ui->Draw(nullptr);
    }
    ui->Draw(nullptr);
    // What was written reads back into a frame again.
    TiXmlElement root("UIXmlFrame");
    for (UIWindow* child : frame->GetChildren())
        child->SaveTreeXml(&root);
    TiXmlPrinter printer;
    root.Accept(&printer);
    auto* again = new UIGameFrame;
    again->LoadXmlFromMemory(printer.CStr(), printer.Size(), "fuzz-saved.xml");
    ui->AddWindow(again);
    ui->Draw(nullptr);
    ui->Clear();
    if (createdManager)
        UIManager::Destroy();
}
