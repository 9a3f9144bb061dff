#pragma once
// The common body of every creature in the game scene. This is the part the scene's effects,
// names and numbers read of their master: its height, size and effect offset from the model
// data, the point effects aimed at it use, and whether it rides a vehicle.
#include "client/objects/GameObject.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

class CCharacter : public CGameObject
{
public:
    void SetHeight(float height) { m_height = height; }
    float GetHeight() const { return m_height; }
    void SetSize(float size) { m_size = size; }
    float GetSize() const { return m_size; }
    void SetEffectOffset(const NiPoint3& offset) { m_effectOffset = offset; }
    const NiPoint3& GetEffectOffset() const { return m_effectOffset; }
    const NiPoint3& GetEffectTargetPos() const { return m_effectTargetPos; }

    void RideVehicle(int32_t vehicleId) { m_vehicleId = vehicleId; }
    void GetOffVehicle() { m_vehicleId = -1; }
    bool HasVehicle() const { return m_vehicleId != -1; }

protected:
    float m_height = 0.0f;
    float m_size = 1.0f;
    NiPoint3 m_effectOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 m_effectTargetPos = NiPoint3(0.0f, 0.0f, 0.0f);
    int32_t m_vehicleId = -1;
};
