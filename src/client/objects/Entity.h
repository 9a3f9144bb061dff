#pragma once
// The root of every game object, scene object and world: a class record per class with a
// parent link (kind tests and casts without compiler type information), one message entry
// point, and a small class factory that sends every new entity message 0.
#include <cstdint>

class CEntity;

// One static record per class, compared by address. The class key is 0 for every class.
struct CEntityRTTI
{
    int32_t m_classKey;
    const CEntityRTTI* m_pParent;
};

// Declares the class record and the record accessor of an entity class.
#define ENTITY_DECLARE_RTTI                                                                                            \
    static const CEntityRTTI ms_RTTI;                                                                                  \
    const CEntityRTTI* GetRTTI() const override                                                                        \
    {                                                                                                                  \
        return &ms_RTTI;                                                                                               \
    }

// Defines the record of a class under its parent (constant-initialised: no start-up order).
#define ENTITY_IMPLEMENT_RTTI(classname, parentname)                                                                   \
    constinit const CEntityRTTI classname::ms_RTTI = {0, &parentname::ms_RTTI}

class CEntity
{
public:
    typedef CEntity* (*CreateFunc)();

    static const CEntityRTTI ms_RTTI;

    CEntity() = default;
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    virtual const CEntityRTTI* GetRTTI() const { return &ms_RTTI; }
    virtual ~CEntity() = default;
    // Handlers consume their own ids and pass the rest to their base; the root answers 0.
    virtual intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) = 0;

    bool IsKindOf(const CEntityRTTI* rtti) const;
    CEntity* DynamicCast(const CEntityRTTI* rtti);

    // Runs the create function and sends the new entity message 0. A create function that
    // yields null (no memory) gives null and no message.
    static CEntity* Create(CreateFunc create);
    // From the factory's tables; a key or name nobody registered is reported and gives null.
    static CEntity* CreateById(int32_t classKey);
    static CEntity* CreateByName(const char* className);

    // A second registration under a key or name already present leaves the first in place.
    static void RegisterClassById(int32_t classKey, CreateFunc create);
    static void RegisterClass(const char* className, CreateFunc create);
    static void UnregisterClassById(int32_t classKey);
    static void UnregisterClass(const char* className);

    // Start-up: the game world's registration. Shut-down: both tables emptied.
    static void RegisterClasses();
    static void ClearClassFactory();
};

// False / null for a null entity, else the member test / cast.
bool IsKindOf(const CEntityRTTI* rtti, const CEntity* entity);
CEntity* DynamicCast(const CEntityRTTI* rtti, CEntity* entity);
