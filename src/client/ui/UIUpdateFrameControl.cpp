/*
 * Joins the manager's updater list in Create and leaves it in the destructor, so the list keeps no
 * pointer to a destroyed control.
 */
#include "client/ui/UIUpdateFrameControl.h"

#include "client/ui/core/UIManager.h"

UIUpdateFrameControl::~UIUpdateFrameControl()
{
    // The manager may already be gone at this point.
    if (UIManager::IsCreated())
        UIManager::Get()->RemoveUpdatersOf(this);
}

UI_DEFINE_LUA_OBJECT(UIUpdateFrameControl)

int UIUpdateFrameControl::Create(int x, int y, int width, int height, UIWindow* parent)
{
    SetIgnoreHitTest(true);
    const int result = UIControl::Create(x, y, width, height, parent);
    m_className = "UIUpdateFrameControl";
    if (UIManager::IsCreated())
        UIManager::Get()->AddUpdater(this);
    return result;
}

int UIUpdateFrameControl::Process(float elapsed)
{
    return m_parent ? m_parent->Process(elapsed) : 1;
}
