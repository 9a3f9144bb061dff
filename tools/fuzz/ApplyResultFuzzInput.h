#pragma once
// What the skill-result fuzzer does with one input, shared with the test that replays its
// corpus: the first byte chooses the list's form (even: on an object, odd: at a position), the
// rest is the list, copied into a buffer of exactly its size so that any read past it is caught.
// The game world must exist; the caster (id 1) and two targets (ids 2 and 3) are put in sight.
#include "client/objects/EntityMessages.h"
#include "client/world/GameWorld.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace applyresultfuzz
{
inline void Run(const uint8_t* data, size_t size)
{
    if (size == 0 || !CGameWorld::Exists())
        return;
    CGameWorld* world = CGameWorld::Get();
    world->AddObject(1, OBJECT_KIND_PC, "caster");
    world->AddObject(2, OBJECT_KIND_MONSTER, "target");
    world->AddObject(3, OBJECT_KIND_VILLAGER, "other");
    const size_t listSize = size - 1;
    std::unique_ptr<uint8_t[]> list(new uint8_t[listSize == 0 ? 1 : listSize]);
    if (listSize != 0)
        std::memcpy(list.get(), data + 1, listSize);
    const uint32_t varSize = static_cast<uint32_t>(listSize);
    if (data[0] % 2 == 0)
        world->ApplySkillResultsOnObject(1, 10, varSize, list.get());
    else
        world->ApplySkillResultsAtPosition(1, 10, varSize, list.get());
    world->ClearRecords();
}
} // namespace applyresultfuzz
