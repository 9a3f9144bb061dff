/*
 * Adds the portal classes to NiStream's loader map, so that a class name can be turned into a new
 * object, and takes them out at shutdown. The flag makes a repeated Init or Shutdown do nothing.
 */
#include "engine/portal/NiPortalSDM.h"

#include "engine/main/NiStream.h"
#include "engine/portal/NiOldWall.h"
#include "engine/portal/NiPortal.h"
#include "engine/portal/NiRoom.h"
#include "engine/portal/NiRoomGroup.h"
#include "engine/system/NiStaticDataManager.h"

void NiPortalLibraryStartup()
{
    NiPortalSDM::AddOnce();
}

void NiPortalSDM::Init()
{
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    NiStream::RegisterLoader("NiPortal", NiPortal::CreateObject);
    NiStream::RegisterLoader("NiRoom", NiRoom::CreateObject);
    NiStream::RegisterLoader("NiRoomGroup", NiRoomGroup::CreateObject);
    NiStream::RegisterLoader("NiWall", NiOldWall::CreateObject);
}

void NiPortalSDM::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    // A name registered in Init needs its counterpart here.
    NiStream::UnregisterLoader("NiPortal");
    NiStream::UnregisterLoader("NiRoom");
    NiStream::UnregisterLoader("NiRoomGroup");
    NiStream::UnregisterLoader("NiWall");
}
