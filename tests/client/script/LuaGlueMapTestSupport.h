#pragma once
// What the map windows' tests share: the map targets, world areas and world-map lists of a
// small world, party members at given places and quest-check NPCs in sight.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/world/GameWorld.h"
#include "platform/os/ByteOrder.h"

#include <cstring>
#include <string>
#include "support/PlacedCharacter.h"

// A map target row: type id, map, world area, position, icon size and exp.
inline std::string LuaGlueMapTarget(int id, int map, int area, float x, float y, int w, int h, const std::string& exp)
{
    return "<MapTarget typeId='" + std::to_string(id) + "' exp='" + exp + "' worldIndex='" + std::to_string(map) +
           "' worldMapTypeId='" + std::to_string(area) + "' posX='" + std::to_string(x) + "' posY='" +
           std::to_string(y) + "' posZ='0' imageName='mini" + std::to_string(id) + ".dds' worldImageName='world" +
           std::to_string(id) + ".dds' worldImageX='" + std::to_string(w) + "' worldImageY='" + std::to_string(h) +
           "'/>";
}

class LuaGlueMapTest : public LuaGlueTest
{
protected:
    virtual std::string MapTargets() const { return ""; }
    virtual std::string MinimapInfo() const { return "<R/>"; }
    virtual std::string WorldmapTargets() const { return "<R/>"; }
    LuaGlueMapTest() = default;
    void SetUp() override
    {
        WriteXml("MapTargetInfo.xml", "<R>" + MapTargets() + "</R>");
        WriteXml("MinimapInfo.xml", MinimapInfo());
        WriteXml("WorldmapTargetInfo.xml", WorldmapTargets());
        LuaGlueTest::SetUp();
        EnterZone();
        frame = nullptr;
        LoadFrame(Layout());
        TakeReports();
        PlaceTestPlayer(NiPoint3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        CGameWorld::Get()->SetSeamlessWorld(false);
        LuaGlueTest::TearDown();
    }
    // A party member element: index, name, online, object id, position and map.
    void AddMember(int32_t index, const char* name, bool online, uint64_t objectId, int32_t x, int32_t y, int32_t map)
    {
        uint8_t e[SPartyMemberInfo::ELEMENT_SIZE] = {};
        WriteLE32(e, static_cast<uint32_t>(index));
        std::memcpy(e + 4, name, std::strlen(name));
        e[30] = online ? 1 : 0;
        WriteLE32(e + 32, static_cast<uint32_t>(objectId));
        WriteLE32(e + 36, static_cast<uint32_t>(objectId >> 32));
        WriteLE32(e + 76, static_cast<uint32_t>(x));
        WriteLE32(e + 80, static_cast<uint32_t>(y));
        WriteLE32(e + 88, static_cast<uint32_t>(map));
        CGameInfo::Get()->AddPartyMember(e, sizeof(e));
    }
    // A quest-check NPC in sight at a place; gives its icon number.
    int32_t AddCheckedNpc(uint64_t id, const char* name, float x, float y)
    {
        CGameWorld::Get()->AddObject(id, 1, name);
        PlaceTestCharacter(id, NiPoint3(x, y, 0.0f));
        CGameInfo::Get()->AddVillagerIcon(static_cast<int64_t>(id));
        return CGameInfo::Get()->GetVillagerIcons().at(static_cast<int64_t>(id)).slot;
    }
    int32_t AddQuestNpc(int32_t targetId)
    {
        CGameInfo::Get()->AddQuestIconNpc(targetId);
        return CGameInfo::Get()->GetQuestIconNpcs().at(targetId).slot;
    }
    // The seamless world with a row of rowLength divisions, the player in division n.
    void Seamless(int32_t rowLength, int32_t n, float originX = 0.0f, float originY = 0.0f)
    {
        CGameWorld::Get()->SetSeamlessWorld(true);
        CGameWorld::Get()->GetSeamlessWorld()->SetAreaInfo(rowLength, originX, originY);
        CGameWorld::Get()->GetSeamlessWorld()->SetCurrentSectionMap(n);
    }
};
