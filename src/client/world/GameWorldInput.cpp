// The world's keyboard and mouse handling: what a click on the ground or on an object does, the
// click-to-move destination, the ground-targeted skill's point, the window keys and Esc.
#include "client/objects/GameObject.h"
#include "client/world/GameWorld.h"

uint64_t CGameWorld::GetObjectIdOf(const CGameBaseObject* object) const
{
    for (const auto& entry : m_gameObjectList)
        if (entry.first == object)
            return entry.second == NO_OBJECT_ID ? 0 : entry.second;
    return 0;
}
