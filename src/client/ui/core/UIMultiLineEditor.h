#pragma once
// The text area with its scroll bar: a multi-line edit control and a vertical scroll bar side
// by side, kept in step (the bar follows the text's first visible line and line count, moving
// the bar scrolls the text). Both children are saved inside the editor's own element.
#include "client/ui/core/UIControl.h"

class UIMultiLineEditControl;
class UIScrollbar;

class UIMultiLineEditor : public UIControl
{
public:
    UIMultiLineEditor();
    ~UIMultiLineEditor() override;

    // Scripts reach the edit control, never the editor.
    void CreateLuaObject() override {}
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    // The children draw themselves.
    void Draw() override {}
    void LoadWindowXml(TiXmlElement* element) override;
    void SaveXml(TiXmlElement* element) override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void UpdateScrollbar();
    UIMultiLineEditControl* GetEditControl() const { return m_edit; }
    UIScrollbar* GetScrollbar() const { return m_scrollbar; }

private:
    UIMultiLineEditControl* m_edit = nullptr;
    UIScrollbar* m_scrollbar = nullptr;
    TiXmlElement* m_editElem = nullptr;
    TiXmlElement* m_scrollbarElem = nullptr;
};
