/*
 * Answers kind tests and casts by walking parent-linked class records, and creates entities
 * through two factory tables, one keyed by number and one by name. Registration fills a table,
 * creation looks the function up, runs it and greets the result with message 0. The tables are
 * independent, so a class registered under a key is not found by name.
 */
#include "client/objects/Entity.h"

#include "client/util/Assert.h"
#include "client/world/GameWorld.h"

#include <map>
#include <string>

// The null parent ends the walk in IsKindOf.
constinit const CEntityRTTI CEntity::ms_RTTI = {0, nullptr};

namespace
{
std::map<int32_t, CEntity::CreateFunc>& EntityClassesByKey()
{
    // Built on the first call, so a registration made during static initialisation already finds a
    // working table.
    static std::map<int32_t, CEntity::CreateFunc> classes;
    return classes;
}

// Names are compared by their text.
std::map<std::string, CEntity::CreateFunc>& EntityClassesByName()
{
    static std::map<std::string, CEntity::CreateFunc> classes;
    return classes;
}

CEntity* EntityCreateAndNotify(CEntity::CreateFunc create)
{
    CEntity* entity = create ? create() : nullptr;
    // Sent only after the create function returns, when the object is fully constructed and the
    // virtual call reaches its most derived handler.
    if (entity)
        entity->OnMessage(nullptr, 0, 0, 0);
    return entity;
}
} // namespace

intptr_t CEntity::OnMessage(CEntity*, int32_t, intptr_t, intptr_t)
{
    return 0;
}

bool CEntity::IsKindOf(const CEntityRTTI* rtti) const
{
    for (const CEntityRTTI* r = GetRTTI(); r; r = r->m_pParent)
    {
        // Addresses are compared because every record carries key 0. An object two levels below
        // the root matches three records: its own, its parent's and the root's.
        if (r == rtti)
            return true;
    }
    return false;
}

CEntity* CEntity::DynamicCast(const CEntityRTTI* rtti)
{
    return IsKindOf(rtti) ? this : nullptr;
}

bool IsKindOf(const CEntityRTTI* rtti, const CEntity* entity)
{
    return entity && entity->IsKindOf(rtti);
}

CEntity* DynamicCast(const CEntityRTTI* rtti, CEntity* entity)
{
    return entity ? entity->DynamicCast(rtti) : nullptr;
}

CEntity* CEntity::Create(CreateFunc create)
{
    return EntityCreateAndNotify(create);
}

CEntity* CEntity::CreateById(int32_t classKey)
{
    const auto& classes = EntityClassesByKey();
    auto it = classes.find(classKey);
    if (it == classes.end())
    {
        KASSERT(false);
        return nullptr;
    }
    return EntityCreateAndNotify(it->second);
}

CEntity* CEntity::CreateByName(const char* className)
{
    const auto& classes = EntityClassesByName();
    // A null name goes straight to the not-found path, since no std::string may be built from it.
    auto it = className ? classes.find(className) : classes.end();
    if (it == classes.end())
    {
        KASSERT(false);
        return nullptr;
    }
    return EntityCreateAndNotify(it->second);
}

void CEntity::RegisterClassById(int32_t classKey, CreateFunc create)
{
    EntityClassesByKey().emplace(classKey, create);
}

void CEntity::RegisterClass(const char* className, CreateFunc create)
{
    if (className)
        EntityClassesByName().emplace(className, create);
}

void CEntity::UnregisterClassById(int32_t classKey)
{
    EntityClassesByKey().erase(classKey);
}

void CEntity::UnregisterClass(const char* className)
{
    if (className)
        EntityClassesByName().erase(className);
}

void CEntity::RegisterClasses()
{
    CGameWorld::RegisterClass();
}

void CEntity::ClearClassFactory()
{
    // Entities already created are untouched; only later lookups fail until classes are registered
    // again.
    EntityClassesByKey().clear();
    EntityClassesByName().clear();
}
