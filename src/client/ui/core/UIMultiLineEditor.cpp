/*
 * Joins a text area and a scroll bar and carries changes between them. A move of the bar arrives
 * as a message and sets the text's first line; the text's notice makes UpdateScrollbar give the
 * bar its range again. LoadWindowXml keeps copies of the children's XML until Create builds the
 * children from them, so loading has to come before Create.
 */
#include "client/ui/core/UIMultiLineEditor.h"

#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIXmlLayout.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>

namespace
{
// The edit control's note that its first visible line or its line count changed.
constexpr int kEditorTextScrolled = 26;
constexpr int kEditorBarWidth = 14;
} // namespace

UIMultiLineEditor::UIMultiLineEditor()
{
    m_bLayoutChildren = false;
}

// Create frees both elements itself, so there is something to delete here when it did not run
// after a load.
UIMultiLineEditor::~UIMultiLineEditor()
{
    delete m_editElem;
    delete m_scrollbarElem;
}

// Each child comes from its kept XML if that yields the right class, otherwise a default is built.
// At width 100 the text gets 86 and the bar starts at 86; below 14 the text gets width 0.
int UIMultiLineEditor::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIMultiLineEditor";
    if (!m_edit && m_editElem)
        m_edit = dynamic_cast<UIMultiLineEditControl*>(CreateControlFromXml(this, m_editElem, 1));
    if (!m_edit)
    {
        m_edit = new UIMultiLineEditControl;
        m_edit->Create(0, 0, std::max(width - kEditorBarWidth, 0), height, this);
    }
    if (!m_scrollbar && m_scrollbarElem)
        m_scrollbar = dynamic_cast<UIScrollbar*>(CreateControlFromXml(this, m_scrollbarElem, 1));
    if (!m_scrollbar)
    {
        m_scrollbar = new UIScrollbar;
        m_scrollbar->Create(std::max(width - kEditorBarWidth, 0), 0, kEditorBarWidth, height, this);
    }
    UpdateScrollbar();
    delete m_editElem;
    m_editElem = nullptr;
    delete m_scrollbarElem;
    m_scrollbarElem = nullptr;
    return result;
}

void UIMultiLineEditor::UpdateScrollbar()
{
    if (m_edit && m_scrollbar)
        m_scrollbar->SetRange(m_edit->GetFirstLine(), m_edit->GetVisibleLineCount(), m_edit->GetLineCount());
}

int UIMultiLineEditor::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t)
{
    // The position is limited before the cast, since intptr_t may be wider than int.
    if (messageId == UIMSG_SCROLL_POSITION && sender && sender == m_scrollbar && m_edit)
        m_edit->SetFirstLine(static_cast<int>(std::clamp<intptr_t>(a, 0, INT32_MAX)));
    else if (messageId == kEditorTextScrolled && sender && sender == m_edit)
        UpdateScrollbar();
    return 0;
}

void UIMultiLineEditor::LoadWindowXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadWindowXmlOf<UIControl>(element, "UIMultiLineEditor");
    if (!own)
        return;
    CloneObjectElementByClass(own, "UIMultiLineEditControl", m_editElem);
    CloneObjectElementByClass(own, "UIScrollbar", m_scrollbarElem);
}

void UIMultiLineEditor::SaveXml(TiXmlElement* element)
{
    UIControl::SaveXml(element);
    TiXmlElement own("UIMultiLineEditor");
    for (UIWindow* child : {static_cast<UIWindow*>(m_edit), static_cast<UIWindow*>(m_scrollbar)})
    {
        TiXmlElement* saved = nullptr;
        CloneControlXml(child, saved);
        AppendXmlChild(&own, saved);
        delete saved;
    }
    element->InsertEndChild(own);
}
