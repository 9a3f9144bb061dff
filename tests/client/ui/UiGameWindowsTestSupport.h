#pragma once
// What the game-window tests share: a frame built from a layout text, and the save / load /
// save round trip of a whole frame.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/core/UIXmlFrame.h"

#include <tinyxml.h>

#include <string>

// The frame's layout as the layout writer saves it.
inline std::string GameWindowsSavedLayout(UIXmlFrame* frame)
{
    TiXmlElement root(UIXmlFrame::ms_className);
    frame->WriteFrameXml(&root);
    frame->SaveChildrenXml(&root);
    TiXmlPrinter printer;
    root.Accept(&printer);
    return printer.CStr();
}

// A frame of class T read from the layout text and added to the manager.
template <typename T>
T* GameWindowsFrameFromLayout(const std::string& xml)
{
    auto* frame = new T;
    frame->LoadXmlFromMemory(xml.data(), xml.size(), "test.xml");
    UIManager::Get()->AddWindow(frame);
    return frame;
}

// The frame saved, read again into a new frame of its class and saved again: both texts.
template <typename T>
std::pair<std::string, std::string> GameWindowsRoundTrip(T* frame)
{
    const std::string first = GameWindowsSavedLayout(frame);
    T* again = GameWindowsFrameFromLayout<T>(first);
    const std::string second = GameWindowsSavedLayout(again);
    UIManager::Get()->DeleteWindow(again);
    return {first, second};
}
