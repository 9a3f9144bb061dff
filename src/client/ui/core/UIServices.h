#pragma once
// What start-up and shut-down ask of the interface besides the manager: the script state,
// the device manager of the interface surfaces (UIDeviceManager.h) and the string-table settings.
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/util/Singleton.h"

class StringTableInfo
{
public:
    // Reads "xmls\StringTableInfo.xml" into the static string table of the interface.
    static void Load();
    static bool IsLoaded() { return ms_bLoaded; }

private:
    static bool ms_bLoaded;
};
