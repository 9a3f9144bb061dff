#pragma once
// A game object for sounds: registered as a class, never made by the game; it has no position.
#include "client/objects/GameObject.h"

class CSoundObject : public CGameBaseObject
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();
    static void Register();
    static void Unregister();
    static constexpr const char* CLASS_NAME = "CSoundObject";

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    // Reported: a sound object has no position. The zero vector.
    const NiPoint3& GetPosition() override;
    void SetPosition(const NiPoint3& position) override;
};
