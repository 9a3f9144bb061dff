#pragma once
// The extended drop-down list ("comboboxlistex.xml"): lines that show tagged rich text, with its
// own line template and scroll bar.
#include "client/ui/core/UIComboBoxList.h"

class UIComboBoxListEx : public UIComboBoxList
{
public:
    UIComboBoxListEx();

    void CreateLuaObject() override;
    void WriteFrameXml(TiXmlElement* root) override;
    // The rich-text lines are given their text through their own setter, so that it is laid
    // out (the plain adds store it only).
    void AddItem(const char* text, int decWidth, int decHeight, const UIColor& selectColor, int offsetX,
                 int offsetY) override;
    void AddImageItem(const char* text, int decWidth, int decHeight, const char* selectImage, int offsetX,
                      int offsetY) override;
    virtual void AddRichLine(const char* text, int decWidth, const UIColor& selectColor, int offsetX, int offsetY);

protected:
    const char* LayoutElementName() const override { return "UIComboBoxListEx"; }
    const char* RowClassName() const override { return "UIComboBoxListItemEx"; }
    UIComboBoxListItem* MakeDefaultRow() override;
    bool HasRowOffsetY() const override { return false; }
    int FrameType() const override;

private:
    void LayOutLast(const char* text);
};
