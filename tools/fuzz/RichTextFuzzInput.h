#pragma once
// One fuzz input for the rich text: the first byte picks the layout width (0 lays out without
// wrapping), the rest is the text. It is parsed, laid out twice into a window with a
// fixed-advance measurer, drawn with every alignment, its first line removed and cleared;
// every link control it made must be gone afterwards.
#include "client/ui/UITagText.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIContainer.h"

#include <cstddef>
#include <string>
#include <vector>

inline TextSize RichTextFuzzMeasure(const char*, int numBytes, const UIFont& font)
{
    return TextSize{7 * numBytes, font.m_height};
}

// True when the window holds no link control any more.
inline bool RunRichTextFuzzInput(const char* data, size_t size)
{
    if (size == 0)
        return true;
    const int32_t width = static_cast<unsigned char>(data[0]);
    const std::string text(data + 1, size - 1);
    std::vector<SFlexToken> tokens;
    FlexibleUIString::Parse(text.c_str(), tokens);

    FlexibleUIString::SetMeasurer(&RichTextFuzzMeasure);
    UIContainer window;
    window.SetOwnSurface(false);
    window.Create(0, 0, 320, 200, nullptr);
    UIFont font;
    font.m_height = 12;
    {
        FlexibleUIString flex;
        flex.AddText(&window, text.c_str(), font, width, 10, width != 0);
        flex.AddText(&window, text.c_str(), font, width, 10, width != 0);
        for (int32_t alignment = 0; alignment < 3; ++alignment)
            flex.Draw(&window, 3, 0, alignment);
        flex.DrawLines(&window, 0, 0, 1, 3);
        flex.RemoveFirstLine();
        flex.AddText(&window, text.c_str(), font, width, 10, width != 0);
        flex.Clear();
        flex.AddTextNoWrap(&window, text.c_str(), font, 10);
    }
    FlexibleUIString::SetMeasurer(nullptr);
    for (UIWindow* child : window.GetChildren())
        if (dynamic_cast<UITagText*>(child))
            return false;
    return true;
}
