#pragma once
// The contacts the world's collision manager finds for a scene object's collision volume, and
// the movement modes of the collision move.
#include "engine/main/NiPoint3.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

class NiAVObject;

// One contact, filled from the engine's intersection record.
struct SCollisionContact
{
    NiAVObject* root0 = nullptr; // not owned
    NiAVObject* root1 = nullptr;
    NiAVObject* object0 = nullptr;
    NiAVObject* object1 = nullptr;
    NiPoint3 point = NiPoint3(0, 0, 0);
    NiPoint3 normal0 = NiPoint3(0, 0, 0);
    // The surface the scene object ran into; the collision move uses this one.
    NiPoint3 normal1 = NiPoint3(0, 0, 0);
};

struct SCollisionContacts
{
    int32_t hit = 0;
    float earliestTime = FLT_MAX;
    std::vector<std::unique_ptr<SCollisionContact>> contacts;

    ~SCollisionContacts() { Clear(); }
    void Clear()
    {
        hit = 0;
        earliestTime = FLT_MAX;
        contacts.clear();
    }
    // Takes the contact.
    void Add(SCollisionContact* contact) { contacts.emplace_back(contact); }
};

// Movement modes kept by the caller between frames.
enum ECollisionMoveMode
{
    COLLISION_MOVE_GROUND = 0,
    COLLISION_MOVE_RISING = 1,
    COLLISION_MOVE_FALLING = 2,
    COLLISION_MOVE_WATER = 3
};
