#pragma once
// An image button holding an index for scripts ("GetIndex"); -1 until one is set.
#include "client/ui/core/UIImageButton.h"

class UIIndexImageButton : public UIImageButton
{
public:
    void CreateLuaObject() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIImageButton::Create;

    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }

private:
    int m_index = -1;
};
