#pragma once
// Fuzz input for the characters' message handlers: every step of the input is one
// server-reachable entity message with a record (or value) of fuzzed bytes, sent to a player
// character or a non-player character over a plain scene object, from the other one, from
// itself or from nobody, followed by a clock step and a frame update of both. Nothing may crash,
// loop or touch memory it does not own; the looks of messages 127 are built from the fuzzed
// bytes as the protocol builds them.
//
// Step layout: target and sender selector (1 byte), message choice (1 byte), clock step in ms
// (2 bytes, little-endian), record length (1 byte; the record is zero-filled to its size), the
// record bytes.
#include "client/objects/EntityMessages.h"
#include "client/objects/Npc.h"
#include "client/objects/Pc.h"
#include "client/scene/SceneObject.h"
#include "client/tables/PcShape.h"
#include "platform/os/Time.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace entityfuzz
{
// The ids the world and the packet handlers send with records or values from packets.
constexpr int32_t MESSAGES[] = {
    ENTM_SET_ANI_RATIO,
    ENTM_START_MOVE_BY_PACKET,
    ENTM_JUMP_MOVE_BY_PACKET,
    ENTM_STOP_MOVE_BY_PACKET,
    ENTM_WARP_MOVE_BY_PACKET,
    ENTM_DELAY_START_MOVE_BY_PACKET,
    ENTM_DELAY_STOP_MOVE_BY_PACKET,
    ENTM_DELAY_JUMP_MOVE_BY_PACKET,
    ENTM_FALL_OR_STAND,
    ENTM_ATTACK_NORMAL,
    ENTM_DOUBLE_ATTACK_NORMAL,
    ENTM_DAMAGED_BY_NORMAL,
    ENTM_ATTACK_READY,
    ENTM_DEAD,
    ENTM_SHOW_HIT_NUMBER,
    ENTM_REVIVED,
    ENTM_LIE_DEAD,
    ENTM_MOUNT,
    ENTM_DISMOUNT,
    ENTM_CAST_SKILL,
    ENTM_LAUNCH_SKILL,
    ENTM_SKILL_HIT,
    ENTM_SKILL_EFFECT,
    ENTM_USE_SKILL_TO_POS,
    ENTM_DAMAGED_BY_SKILL,
    ENTM_HIT_NUMBER_ONLY,
    ENTM_ACTION_END,
    ENTM_GATHER,
    ENTM_GATHER_END,
    ENTM_CRAFT,
    ENTM_CRAFT_END,
    ENTM_PLAY_ACTION_ANIMATION,
    ENTM_SKILL_AT_TARGET,
    ENTM_LAUNCH_SKILL_TO_POS,
    ENTM_SKILL_RESULT,
    ENTM_HEALED_BY_SKILL,
    ENTM_MODEL_BY_ID,
    ENTM_MODEL_BY_APPEARANCE,
    ENTM_DELAY_KNOCK_BACK,
    ENTM_KNOCK_BACK,
    ENTM_KNOCK_BACK_2,
    ENTM_ATTACK_MOTION_END,
    ENTM_MOTION_END,
    ENTM_SIT_DOWN,
    ENTM_STAND_UP,
    ENTM_HALT,
    ENTM_FORCE_STAND,
    ENTM_SET_RIGHT_WEAPON,
    ENTM_SET_LEFT_WEAPON,
    ENTM_SET_NPC_HEADING,
    ENTM_DELAY_NPC_MOVE,
    ENTM_HIT_NUMBER_RECORD,
    ENTM_COMBAT_MODE,
    ENTM_HOLD,
    ENTM_SUPPRESS_IDLE,
    ENTM_HIT_KIND_OVERRIDE,
    ENTM_PLAY_MERCHANT_SOUND,
    ENTM_FALL_OR_STAND_2,
    ENTM_EMOTION,
    ENTM_NEXT_RUN_ANIMATION,
    ENTM_SET_PASSABLE_A,
    ENTM_SET_PASSABLE_B,
    ENTM_CHANGE_MODEL,
    ENTM_PLAY_ACTION,
};

inline DWORD& FuzzClock()
{
    static DWORD clock = 1000;
    return clock;
}

inline DWORD FuzzTime()
{
    return FuzzClock();
}

// Ids whose arguments are plain values, not records.
inline bool TakesValue(int32_t id)
{
    switch (id)
    {
    case ENTM_ATTACK_READY:
    case ENTM_MOUNT:
    case ENTM_CAST_SKILL:
    case ENTM_HIT_NUMBER_ONLY:
    case ENTM_GATHER:
    case ENTM_CRAFT:
    case ENTM_CRAFT_END:
    case ENTM_SKILL_AT_TARGET:
    case ENTM_MODEL_BY_ID:
    case ENTM_ATTACK_MOTION_END:
    case ENTM_MOTION_END:
    case ENTM_SET_RIGHT_WEAPON:
    case ENTM_SET_LEFT_WEAPON:
    case ENTM_COMBAT_MODE:
    case ENTM_HOLD:
    case ENTM_SUPPRESS_IDLE:
    case ENTM_HIT_KIND_OVERRIDE:
    case ENTM_PLAY_MERCHANT_SOUND:
    case ENTM_EMOTION:
    case ENTM_NEXT_RUN_ANIMATION:
    case ENTM_SET_PASSABLE_A:
    case ENTM_SET_PASSABLE_B:
    case ENTM_CHANGE_MODEL: return true;
    default: return false;
    }
}

// Ids whose first argument is a value and whose second points at a record.
inline bool TakesValueAndRecord(int32_t id)
{
    return id == ENTM_USE_SKILL_TO_POS || id == ENTM_LAUNCH_SKILL_TO_POS || id == ENTM_PLAY_ACTION_ANIMATION ||
           id == ENTM_PLAY_ACTION;
}

// Runs one input. True when every step was read whole.
inline bool Run(const uint8_t* data, size_t size)
{
    OsSetTimeSource(&FuzzTime);
    FuzzClock() = 1000;
    NiTransform start;
    start.MakeIdentity();
    auto pc = std::make_unique<CPc>();
    auto npc = std::make_unique<CNpc>();
    CCharacter* characters[2] = {pc.get(), npc.get()};
    for (CCharacter* character : characters)
    {
        auto* scene = new CSceneObject;
        scene->InitSceneObject(start, 0, 0, false);
        scene->SetGameObject(character);
        character->SetSceneObject(scene);
    }
    pc->InitStates();
    npc->InitStates();
    bool whole = true;
    size_t at = 0;
    float time = 0.0f;
    while (at < size)
    {
        if (size - at < 5)
        {
            whole = false;
            break;
        }
        const uint8_t selector = data[at];
        CCharacter* target = characters[selector & 1];
        CEntity* const senders[4] = {characters[(selector & 1) ^ 1], target, nullptr, nullptr};
        CEntity* sender = senders[(selector >> 1) & 3];
        const int32_t id = MESSAGES[data[at + 1] % (sizeof(MESSAGES) / sizeof(MESSAGES[0]))];
        const uint32_t step = static_cast<uint32_t>(data[at + 2]) | (static_cast<uint32_t>(data[at + 3]) << 8);
        size_t length = data[at + 4];
        at += 5;
        if (length > size - at)
        {
            length = size - at;
            whole = false;
        }
        // Records are read up to their own size; the rest is zero. The look is the protocol's.
        alignas(8) uint8_t record[256] = {};
        alignas(8) uint8_t second[256] = {};
        std::memcpy(record, data + at, length);
        std::memcpy(second, data + at, length);
        at += length;
        intptr_t a1 = reinterpret_cast<intptr_t>(record);
        intptr_t a2 = reinterpret_cast<intptr_t>(second);
        int32_t value = 0;
        std::memcpy(&value, record, sizeof(value));
        int32_t value2 = 0;
        std::memcpy(&value2, record + 4, sizeof(value2));
        SPcShape look;
        if (id == ENTM_MODEL_BY_APPEARANCE)
        {
            look = SPcShape::FromAppearanceRecord(record, length);
            a1 = reinterpret_cast<intptr_t>(&look);
        }
        else if (id == ENTM_SHOW_HIT_NUMBER)
        {
            // The world names the number's target: the other character or none.
            a1 = (value & 1) ? reinterpret_cast<intptr_t>(senders[0]) : 0;
        }
        else if (TakesValue(id))
        {
            a1 = value;
            a2 = value2;
        }
        else if (TakesValueAndRecord(id))
        {
            a1 = value;
            a2 = reinterpret_cast<intptr_t>(second + 4);
        }
        target->OnMessage(sender, id, a1, a2);
        FuzzClock() += step;
        const float dt = static_cast<float>(step) / 1000.0f;
        time += dt;
        for (CCharacter* character : characters)
            character->Update(dt, time);
    }
    for (CCharacter* character : characters)
        character->OnRemove();
    npc.reset();
    pc.reset();
    OsSetTimeSource(nullptr);
    return whole;
}
} // namespace entityfuzz
