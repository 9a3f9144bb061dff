/*
 * Ties a window to its parent and to the scripts of its layout. Event methods pass a name to
 * RunHandler, which finds the script and its controls in two maps and has the root window run it.
 */
#include "client/ui/core/UIControl.h"

#include "client/ui/core/UIEventHandlers.h"
#include "client/ui/core/UIEventNames.h"
#include "client/util/Assert.h"

#include <string>

UIControl::UIControl()
{
    m_bOwnSurface = false;
}

UIControl::~UIControl() = default;

int UIControl::Create(int, int, int, int)
{
    // A control is only created inside a parent.
    KASSERT_TEXT(false, "");
    return 0;
}

int UIControl::Create(int x, int y, int width, int height, UIWindow* parent)
{
    m_parent = parent;
    UIWindow::Create(x, y, width, height);
    // The base Create has run by the time the parent receives the child. A null parent still gives
    // a control, attached to nothing.
    if (parent)
        parent->AddChild(this);
    CreateLuaObject();
    return 1;
}

int UIControl::OnEventId(int eventId)
{
    std::string name = "OnEvent";
    name += GetEventString(eventId);
    return RunHandler(name.c_str());
}

int UIControl::OnMoveStart()
{
    KASSERT_TEXT(false, "");
    return 0;
}

int UIControl::OnMoveEnd()
{
    KASSERT_TEXT(false, "");
    return 0;
}

void UIControl::EndRightClick(int x, int y)
{
    if (ReleasedInside(x, y))
        OnRClick();
}

bool UIControl::ReleasedInside(int x, int y)
{
    if (!HasCapture())
        return false;
    // The capture ends before the position is tested, so a release outside drops it too. The far
    // edges count as outside: a width of 100 accepts x from 0 to 99.
    ReleaseCapture();
    return x >= 0 && y >= 0 && x < m_width && y < m_height;
}

void UIControl::BringToTopInParent()
{
    if (m_parent)
        m_parent->BringChildToTop(this);
}

int RunEventHandler(UIWindow* window, const std::map<std::string, std::string>& handlers,
                    const std::map<std::string, UIRegisteredControls>& registeredControls, const char* eventName)
{
    if (handlers.empty() || !eventName)
        return 0;
    // The maps are keyed by strings: the name is looked up as one kept between events.
    thread_local std::string key;
    key.assign(eventName);
    auto handler = handlers.find(key);
    if (handler == handlers.end())
        return 0;
    auto registered = registeredControls.find(key);
    // A handler runs only if its event also has an entry for its controls.
    if (registered == registeredControls.end())
        return 0;
    // Both lookups are done by now, so an event raised by the script may overwrite key.
    return window->GetRootWindow()->RunEventScript(window, &registered->second, handler->second.c_str());
}

int UIControl::RunHandler(const char* eventName)
{
    return RunEventHandler(this, m_handlers, m_registeredControls, eventName);
}

TiXmlElement* UIControl::LoadClassXmlBase(TiXmlElement* element, const char* ownName)
{
    LoadClassXmlBase(element);
    return FindChildElement(element, ownName);
}
