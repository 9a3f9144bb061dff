#include "client/ui/core/UIHiddenEdit.h"

void UIHiddenEdit::Create(HWND parent, HINSTANCE, int)
{
    // The edit window itself comes with the interface's text input.
    m_hParent = parent;
}
