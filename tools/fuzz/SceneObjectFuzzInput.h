#pragma once
// Fuzz input for game objects and their scene objects: every step of the input is one
// server-reachable entity message with a record of fuzzed bytes, sent to a game object over a
// plain scene object, one over a rigid model and one over a skinned model (both still loading,
// so they queue), followed by a clock step and a frame update. Nothing may crash, loop or touch
// memory it does not own.
//
// Step layout: object selector (1 byte), message choice (1 byte), clock step in ms (2 bytes,
// little-endian), record length (1 byte, at most 64), the record bytes.
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/scene/RigidModel.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SkinnedModel.h"
#include "platform/os/Time.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace scenefuzz
{
// The ids the world and the packet handlers send with records or values from a packet.
constexpr int32_t MESSAGES[] = {
    ENTM_SET_ANIMATION,
    ENTM_RESTART_ANIMATION,
    ENTM_SHOW_ANIMATION_END,
    ENTM_SET_ANIMATION_FREQUENCY,
    ENTM_SET_ANIMATION_OFFSET,
    ENTM_START_MOVE_BY_PACKET,
    ENTM_JUMP_MOVE_BY_PACKET,
    ENTM_STOP_MOVE_BY_PACKET,
    ENTM_WARP_MOVE_BY_PACKET,
    ENTM_DELAY_START_MOVE_BY_PACKET,
    ENTM_DELAY_STOP_MOVE_BY_PACKET,
    ENTM_DELAY_WARP_MOVE_BY_PACKET,
    ENTM_DELAY_JUMP_MOVE_BY_PACKET,
    ENTM_SET_SCALE,
    ENTM_SET_TARGET_SCALE,
    ENTM_SET_TARGET_ALPHA,
    ENTM_DELAY_KNOCK_BACK,
    ENTM_KNOCK_BACK,
    ENTM_DELAY_KNOCK_BACK_2,
    ENTM_KNOCK_BACK_2,
    ENTM_SET_SCALE_FACTOR,
    ENTM_SET_TARGET_SCALE_FACTOR,
    ENTM_SIT_DOWN,
    ENTM_STAND_UP,
    ENTM_DELAY_SIT_DOWN,
    ENTM_DELAY_STAND_UP,
    ENTM_DELAY_FORCE_STAND,
    ENTM_FORCE_STAND,
    ENTM_DELAY_NPC_MOVE,
    ENTM_NPC_MOVE,
    ENTM_UNLOCK_ALPHA,
    ENTM_LOCK_ALPHA,
    ENTM_SET_LIGHT_TINT,
    ENTM_SET_SELECTED,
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

// Ids whose first word is a plain value, not a record.
inline bool TakesValue(int32_t id)
{
    return id == ENTM_SET_ANIMATION || id == ENTM_RESTART_ANIMATION || id == ENTM_SHOW_ANIMATION_END ||
           id == ENTM_SET_ANIMATION_FREQUENCY || id == ENTM_SET_ANIMATION_OFFSET || id == ENTM_DELAY_SIT_DOWN ||
           id == ENTM_DELAY_STAND_UP || id == ENTM_SET_LIGHT_TINT || id == ENTM_SET_SELECTED;
}

// Runs one input; the engine must be started. True when every step was read whole.
inline bool Run(const uint8_t* data, size_t size)
{
    OsSetTimeSource(&FuzzTime);
    FuzzClock() = 1000;
    NiTransform start;
    start.MakeIdentity();
    std::unique_ptr<CGameObject> objects[3];
    CSceneObject* scenes[3] = {new CSceneObject, new CRigidModel, new CSkinnedModel};
    for (int i = 0; i < 3; ++i)
    {
        objects[i] = std::make_unique<CGameObject>();
        scenes[i]->InitSceneObject(start, 0, 0, i == 0);
        scenes[i]->SetGameObject(objects[i].get());
        objects[i]->SetSceneObject(scenes[i]);
    }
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
        CGameObject* object = objects[data[at] % 3].get();
        const int32_t id = MESSAGES[data[at + 1] % (sizeof(MESSAGES) / sizeof(MESSAGES[0]))];
        const uint32_t step = static_cast<uint32_t>(data[at + 2]) | (static_cast<uint32_t>(data[at + 3]) << 8);
        size_t length = data[at + 4];
        at += 5;
        if (length > 64)
            length = 64;
        if (length > size - at)
        {
            length = size - at;
            whole = false;
        }
        // Records are read up to their own size; the rest of the buffer is zero.
        alignas(8) uint8_t record[64] = {};
        alignas(8) uint8_t second[64] = {};
        std::memcpy(record, data + at, length);
        std::memcpy(second, data + at, length);
        at += length;
        intptr_t a1 = reinterpret_cast<intptr_t>(record);
        intptr_t a2 = reinterpret_cast<intptr_t>(second);
        if (TakesValue(id))
        {
            int32_t value = 0;
            std::memcpy(&value, record, sizeof(value));
            a1 = value;
            if (id != ENTM_SET_LIGHT_TINT && id != ENTM_SET_ANIMATION_FREQUENCY && id != ENTM_SET_ANIMATION_OFFSET)
                a2 = record[4];
        }
        object->OnMessage(nullptr, id, a1, a2);
        FuzzClock() += step;
        const float dt = static_cast<float>(step) / 1000.0f;
        time += dt;
        for (auto& each : objects)
            each->Update(dt, time);
    }
    for (auto& each : objects)
        each->GetPosition();
    OsSetTimeSource(nullptr);
    return whole;
}
} // namespace scenefuzz
