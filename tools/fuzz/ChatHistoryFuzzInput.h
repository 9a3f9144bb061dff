#pragma once
// One fuzz input for the chat history: the bytes are cut at line feeds into texts, each
// appended to a chat history of three visible lines; a byte 0x01 at a text's start scrolls the
// view back by its second byte first. Afterwards the kept lines and the view must be within
// their bounds, and pushing every line out must leave no link control behind.
#include "client/ui/UIChatHistory.h"
#include "client/ui/UITagText.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIContainer.h"

#include <cstddef>
#include <string>

inline TextSize ChatHistoryFuzzMeasure(const char*, int numBytes, const UIFont& font)
{
    return TextSize{7 * numBytes, font.m_height};
}

inline size_t ChatHistoryFuzzLinks(UIWindow* window)
{
    size_t links = 0;
    for (UIWindow* child : window->GetChildren())
        links += dynamic_cast<UITagText*>(child) ? 1 : 0;
    return links;
}

// True when every bound held.
inline bool RunChatHistoryFuzzInput(const char* data, size_t size)
{
    FlexibleUIString::SetMeasurer(&ChatHistoryFuzzMeasure);
    UIContainer window;
    window.SetOwnSurface(false);
    window.Create(0, 0, 320, 200, nullptr);
    auto* history = new UIChatHistory;
    history->SetOwnSurface(false);
    history->Create(0, 0, 300, 60, &window);
    bool sound = true;
    size_t start = 0;
    while (start <= size)
    {
        size_t end = start;
        while (end < size && data[end] != '\n')
            ++end;
        std::string text(data + start, end - start);
        if (text.size() >= 2 && text[0] == '\x01')
        {
            history->ScrollBy(-static_cast<int>(static_cast<unsigned char>(text[1])));
            text.erase(0, 2);
        }
        history->SetText(text.c_str());
        const int count = history->GetLineCount();
        const int top = history->GetTopLine();
        const int last = count > history->GetVisibleLineCount() ? count - history->GetVisibleLineCount() : 0;
        sound = sound && count <= UIChatHistory::kMaxLines && top >= 0 && top <= last;
        start = end + 1;
    }
    for (int i = 0; i < UIChatHistory::kMaxLines; ++i)
        history->SetText("plain");
    sound = sound && ChatHistoryFuzzLinks(history) == 0;
    FlexibleUIString::SetMeasurer(nullptr);
    return sound;
}
