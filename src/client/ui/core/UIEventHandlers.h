#pragma once
// The script handlers of a layout's window: the Lua source of each event's handler by event
// name, and the controls each handler may use, as controls and layout frames keep them.
#include "client/ui/core/UIWindow.h"

#include <map>
#include <string>

// Runs the window's handler of the event through its root frame; 0 when the window has no
// handler of that name or no controls registered for it.
int RunEventHandler(UIWindow* window, const std::map<std::string, std::string>& handlers,
                    const std::map<std::string, UIRegisteredControls>& registeredControls, const char* eventName);
