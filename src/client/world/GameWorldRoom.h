#pragma once
// The game world's current room and current portal: the room that holds the camera and, while
// the camera sees out of it through one of its door portals ("odr_"), that portal. Both are null
// outdoors. The game world's portal check sets them once a frame; the renderer only compares
// them with null and prints their identities.
class NiPortal;
class NiRoom;

extern NiRoom* g_pCurrentRoom;
extern NiPortal* g_pCurrentPortal;
