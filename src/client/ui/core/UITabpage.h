#pragma once
// One page of a tab control: it fills the tab, carries the controls of its page, draws its own
// picture of the tab strip and names the area in which a press selects it.
#include "client/ui/core/UIControl.h"

#include <algorithm>
#include <climits>
#include <cstdint>

class UITabpage : public UIControl
{
public:
    void CreateLuaObject() override;
    UI_DECLARE_LAYOUT(UIControl);
    void Draw() override;
    void OnLButtonDown(int x, int y) override;
    // Every message goes on to the page's top-level window, so its controls reach their frame.
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;

    void SetTabImage(const char* fileName) { m_tabImage.SetImage(fileName, false); }
    // The area a click on the tab takes; a layout's far sizes end at the largest coordinate.
    RECT GetClickArea() const
    {
        const auto end = [](int from, int size) {
            return static_cast<int>(std::clamp<int64_t>(int64_t(from) + size, INT_MIN, INT_MAX));
        };
        return RECT{m_clickX, m_clickY, end(m_clickX, m_clickWidth), end(m_clickY, m_clickHeight)};
    }

private:
    UIImage m_tabImage;
    int m_tabImageX = 0;
    int m_tabImageY = 0;
    int m_clickX = 0;
    int m_clickY = 0;
    int m_clickWidth = 200;
    int m_clickHeight = 200;
};
