#pragma once
// The common body of every creature in the game scene. This is the part the scene's effects,
// names and numbers read of their master: its height, size and effect offset from the model
// data, the point effects aimed at it use, the object it is linked to, and whether it rides a
// vehicle.
#include "client/objects/GameObject.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

class CCharacter : public CGameObject
{
public:
    ENTITY_DECLARE_RTTI;

    void SetHeight(float height) { m_height = height; }
    float GetHeight() const { return m_height; }
    void SetSize(float size) { m_size = size; }
    float GetSize() const { return m_size; }
    void SetEffectOffset(const NiPoint3& offset) { m_effectOffset = offset; }
    const NiPoint3& GetEffectOffset() const { return m_effectOffset; }
    const NiPoint3& GetEffectTargetPos() const { return m_effectTargetPos; }
    void SetEffectTargetPos(const NiPoint3& position) { m_effectTargetPos = position; }
    // The game object this character is linked to (its current target), or null.
    CGameObject* GetLinkTarget() const { return m_pLinkTarget; }
    void SetLinkTarget(CGameObject* target) { m_pLinkTarget = target; }

    void RideVehicle(int32_t vehicleId) { m_vehicleId = vehicleId; }
    void GetOffVehicle() { m_vehicleId = -1; }
    bool HasVehicle() const { return m_vehicleId != -1; }

protected:
    CGameObject* m_pLinkTarget = nullptr;
    float m_height = 0.0f;
    float m_size = 1.0f;
    NiPoint3 m_effectOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 m_effectTargetPos = NiPoint3(0.0f, 0.0f, 0.0f);
    int32_t m_vehicleId = -1;
};

inline constinit const CEntityRTTI CCharacter::ms_RTTI = {0, &CGameObject::ms_RTTI};
