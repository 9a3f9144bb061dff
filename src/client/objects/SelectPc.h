#pragma once
// The character shown on the character-selection and creation screens: a player body built from
// a look record, standing in the selection scene and playing the attack, damage and shot
// animations the screen asks for. No state machine, no movement, no combat.
#include "client/objects/Character.h"

#include <cstdint>

struct SPcShape;

class CSelectPc : public CCharacter
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    // Not for this class: reported, false.
    bool UpdateBasic(float dt, float t) override;
    // Never finished (the screen removes it).
    bool Update(float dt, float t) override;
    int32_t UpdateShadow(bool throttled) override;

    // Builds the body facing the direction at the position; the result of the last message sent.
    int32_t Init(const NiPoint3& position, const NiPoint3& direction, const SPcShape& appearance);
    // The body's look record (message 42); null (reported) without one.
    const SPcShape* GetPcShape();
    int32_t GetTribeGenderType() const { return m_tribeGenderType; }

    // The animations whose ends the body reports (message 9), in the order they are asked for.
    static constexpr int32_t END_CALLBACK_ANIMATIONS[] = {1080003, 1080001, 2040003, 2040005, 2040007,
                                                          2040004, 2040006, 2040008, 2180001, 2180002,
                                                          2120001, 2230001, 2130001, 1080006};
    // The shots that return to the casting pose, and that pose.
    static constexpr int32_t SHOT_ANIMATIONS[] = {2120001, 2130001, 2230001};
    static constexpr int32_t CAST_ANIMATION = 2260001;

private:
    int32_t m_tribeGenderType = 0;
};
