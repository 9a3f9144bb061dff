#pragma once
// What start-up and shut-down ask of the interface besides the manager: the script state and
// the device manager of the interface surfaces (UIDeviceManager.h); the font table is the rich
// text's (FlexibleUIString.h).
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/util/Singleton.h"
