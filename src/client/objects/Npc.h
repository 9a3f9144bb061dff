#pragma once
// A non-player character: a monster, villager, quest board, gatherable or merchant, built from
// the model table's record of its model (a skinned body with its motions, or a plain model for
// records that name a NIF). The least of it: the body and the kind the world made it with.
#include "client/objects/Character.h"

#include <cstdint>

class CNpc : public CCharacter
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();

    // Builds the body of the model. The caller checked that the model table knows the id.
    void Init(const NiPoint3& position, const NiPoint3& direction, int32_t ridingState, int32_t modelId, int32_t kind,
              int32_t extraValue, bool gatherable);
    int32_t GetModelId() const { return m_modelId; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetExtraValue() const { return m_extraValue; }
    bool IsGatherable() const { return m_bGatherable; }

private:
    int32_t m_modelId = 0;
    int32_t m_kind = 0;
    int32_t m_extraValue = 0;
    bool m_bGatherable = false;
};
