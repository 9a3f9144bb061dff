/*
 * Makes the class known to the entity factory under its name and its RTTI key, hands messages on
 * to CEntity, and answers position calls with an assertion.
 */
#include "client/objects/SoundObject.h"

#include "client/util/Assert.h"

#include <new>

ENTITY_IMPLEMENT_RTTI(CSoundObject, CGameBaseObject);

CEntity* CSoundObject::CreateEntity()
{
    // A failed allocation gives null instead of an exception.
    return new (std::nothrow) CSoundObject;
}

void CSoundObject::Register()
{
    CEntity::RegisterClass(CLASS_NAME, CreateEntity);
    CEntity::RegisterClassById(ms_RTTI.m_classKey, CreateEntity);
}

void CSoundObject::Unregister()
{
    CEntity::UnregisterClass(CLASS_NAME);
    CEntity::UnregisterClassById(ms_RTTI.m_classKey);
}

intptr_t CSoundObject::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    return CEntity::OnMessage(sender, id, a1, a2);
}

const NiPoint3& CSoundObject::GetPosition()
{
    // Static because the caller gets a reference, which must outlive the call.
    static const NiPoint3 zero(0.0f, 0.0f, 0.0f);
    KASSERT_TEXT(false, "");
    return zero;
}

void CSoundObject::SetPosition(const NiPoint3&)
{
    KASSERT_TEXT(false, "");
}
