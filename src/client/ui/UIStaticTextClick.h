#pragma once
// A one-line label that reports its clicks (as every label does) and keeps a number for its
// scripts.
#include "client/ui/core/UIStaticText.h"

class UIStaticTextClick : public UIStaticText
{
public:
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
    void SetDataIndex(int index) { m_dataIndex = index; }
    int GetDataIndex() const { return m_dataIndex; }

private:
    int m_dataIndex = 0;
};
