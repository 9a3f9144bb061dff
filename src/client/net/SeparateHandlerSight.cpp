// Sight: the enter-sight packets create characters and NPCs in the world and bring them up to
// date from their sight-extend tail; the leave-sight packets remove them and what the game
// state keeps about them.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/net/PacketBytes.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"

#include <cmath>

namespace
{

// Builds world objects from the enter-sight packets and removes them again on the leave-sight
// ones. An enter packet is a fixed head with an optional tail of typed records: the head fills one
// SMakeObjectInfo, MakePc or MakeNpc creates the object, and only then does
// ParsingAndApplySightExtend walk the tail, because its records address the object by id. Buffs,
// looks and sight characters are held in the game info under the same id, apart from the world
// object, so leaving has to clear both sides.
constexpr uint32_t PC_HEAD = 248;
constexpr uint32_t LOOK_OFFSET = 40;
// The name is the first 28 bytes of the look record itself, not a separate field of the packet.
constexpr uint32_t LOOK_NAME_FIELD = 28;
constexpr uint32_t GUILD_NAME_OFFSET = 197;
// The guild name runs to the end of the head: 248 - 197 = 51 bytes.
constexpr uint32_t GUILD_NAME_FIELD = PC_HEAD - GUILD_NAME_OFFSET;
constexpr uint32_t NPC_NAME_FIELD = 32;
constexpr uint32_t MAX_SIGHT_EXTEND = 10240;
constexpr int32_t FIRST_BUFF_ORDER = 100;
constexpr uint32_t EXTEND_LOOK_SIZE = 136;

// The values are the type bytes of the records and also the indexes into kExtendSizes, so a new
// type needs its size at the same position there. 8 to 11 have no name: they are stepped over as
// single bytes and reported.
enum SightExtendType : uint8_t
{
    TYPE_DEAD = 0,
    TYPE_MOVING = 1,
    TYPE_STATE = 2,
    TYPE_MOUNTED = 3,
    TYPE_LOOTABLE = 4,
    TYPE_EXPRESSION = 5,
    TYPE_COMBAT = 6,
    TYPE_DEF = 7,
    TYPE_CHANGED_TO_PC = 12,
    TYPE_CHANGED_TO_NPC = 13,
    TYPE_ACTION_TARGET = 14,
    TYPE_COUNT = 15,
};

// Record sizes by type, the type byte included.
constexpr uint32_t kExtendSizes[TYPE_COUNT] = {1, 22, 1, 5, 1, 2, 1, 17, 1, 1, 1, 1, 153, 61, 9};

// Fills the part common to characters and NPCs. The id is at 4 here, while the leave-sight packets
// have it at 2. Position takes bytes 12 to 23 and direction 24 to 35; a direction that is not of
// unit length is reported but kept.
void ReadPlacement(const uint8_t* packet, SMakeObjectInfo& info)
{
    info.id = ReadId64(packet + 4);
    for (int i = 0; i < 3; ++i)
    {
        info.position[i] = ReadLEF32(packet + 12 + 4 * i);
        info.direction[i] = ReadLEF32(packet + 24 + 4 * i);
    }
    const float* d = info.direction;
    if (!AlmostSame(1.0f, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])))
        SERVER_INPUT_REPORT("AlmostSame(1.0f, dir.Length()): dir(%.3f %.3f %.3f)", d[0], d[1], d[2]);
}

void ReadColor(const uint8_t* p, uint8_t color[3])
{
    for (int i = 0; i < 3; ++i)
        color[i] = p[i];
}

// The record pointer is at the type byte, so the fields start at r + 1. The caller owns the order
// counter, which lets several buffs in one tail get 100, 101, 102 and so on.
void ApplyBuffRecord(CGameWorld* world, CGameInfo* info, uint64_t objectId, const uint8_t* r, int32_t& order)
{
    const int32_t instanceId = static_cast<int32_t>(ReadLE32(r + 1));
    const int32_t buffType = static_cast<int32_t>(ReadLE32(r + 5));
    const int32_t remaining = ReadLE16(r + 9);
    const int32_t caster = static_cast<int32_t>(ReadLE32(r + 13));
    const int64_t id = static_cast<int64_t>(objectId);
    if (info)
    {
        // An object keeps one buff of a type on this path: the earlier one is dropped and its
        // effect taken down, otherwise that effect would stay in the world with no record holding
        // its handle. A result of -1 means there was no effect to remove.
        const int32_t oldHandle = info->RemoveObjectBuffByType(id, buffType);
        if (oldHandle != -1)
            world->RemoveObjectEffect(id, oldHandle);
    }
    // The effect has to be shown before the buff is recorded, since the record stores the returned
    // handle for the later removal. Without game info the effect is shown but not recorded.
    const int32_t handle = world->ShowBuffEffect(objectId, buffType, order);
    DebugTrace("SIGHT_EXTEND::TYPE_DEF %d %d %d", buffType, handle, caster);
    if (info)
        info->AddObjectBuff(id, buffType, instanceId, remaining, handle, caster);
    ++order;
}

} // namespace

// Walks the tail record by record, the first byte of each giving its type and, through the table,
// its size. A 27-byte tail with a moving record (22) and a mounted one (5) moves the offset 0, 22,
// 27 and ends. Position and direction are those of the packet head, needed by the moving record,
// which has none of its own. Records applied before an early return stay applied.
void CSeparateHandler::ParsingAndApplySightExtend(const uint8_t* tail, uint32_t varSize, uint64_t objectId,
                                                  const float position[3], const float direction[3])
{
    CGameWorld* world = ProxyGameWorld();
    CGameInfo* info = ProxyGameInfo();
    if (world == nullptr)
        return;
    // An oversized tail is only reported; parsing goes on, bounded by varSize.
    if (varSize >= MAX_SIGHT_EXTEND)
        SERVER_INPUT_REPORT("varSize < 10240: sight-extend tail of %u bytes", varSize);
    int32_t buffOrder = FIRST_BUFF_ORDER;
    uint32_t offset = 0;
    while (offset < varSize)
    {
        const uint8_t* r = tail + offset;
        const uint8_t type = r[0];
        // This test must come before the table lookup, which it keeps in range. An unknown type
        // has no known length, so the start of the next record cannot be found and parsing ends.
        if (type >= TYPE_COUNT)
        {
            SERVER_INPUT_REPORT("false: 없는타입!! %d", type);
            return;
        }
        const uint32_t recordSize = kExtendSizes[type];
        // The loop condition keeps offset below varSize, so the subtraction cannot wrap. With 24
        // bytes, a moving record leaves 2, too few for a mounted record of 5, and r + 1 is then
        // not read.
        if (recordSize > varSize - offset)
        {
            // Only whole records are applied: the cut one and the rest are dropped.
            SERVER_INPUT_REPORT("varSize >= 0: sight-extend record %d of %u bytes with %u left; the rest is dropped",
                                type, recordSize, varSize - offset);
            return;
        }
        switch (type)
        {
        case TYPE_DEAD:
            world->SetObjectDead(objectId);
            world->SendMessageToObject(objectId, ENTM_LIE_DEAD);
            break;
        case TYPE_MOVING: {
            SMoveRecord move;
            move.time = ReadLE32(r + 1);
            for (int i = 0; i < 3; ++i)
            {
                move.position[i] = position[i];
                move.direction[i] = direction[i];
            }
            // The two middle floats change places: the one at 13 goes to mv[1] and the one at 9 to
            // mv[2]. mv[1] is also the speed set below, so copying them in packet order would give
            // the character the wrong speed.
            move.mv[0] = ReadLEF32(r + 5);
            move.mv[1] = ReadLEF32(r + 13);
            move.mv[2] = ReadLEF32(r + 9);
            move.mv[3] = ReadLEF32(r + 17);
            move.moveType = r[21];
            DebugTrace("SIGHT_EXTEND::TYPE_MOVING %f %f", move.mv[0], move.mv[1]);
            world->StartMoveByPacket(objectId, move);
            world->SetCharacterSpeed(objectId, move.mv[1]);
            break;
        }
        case TYPE_STATE: world->SendMessageToObject(objectId, ENTM_SIT_DOWN); break;
        case TYPE_MOUNTED: world->SetVehicle(objectId, true, static_cast<int32_t>(ReadLE32(r + 1))); break;
        case TYPE_LOOTABLE: world->SetLootable(objectId, true); break;
        case TYPE_EXPRESSION: world->SetQuestIcon(objectId, r[1]); break;
        case TYPE_COMBAT: world->SetCombatStance(objectId, true); break;
        case TYPE_DEF: ApplyBuffRecord(world, info, objectId, r, buffOrder); break;
        case TYPE_CHANGED_TO_PC:
            // The game info keeps a copy of the raw look under the id, as it does for a character
            // entering sight; the leave handlers for characters remove it.
            if (info)
                info->SetObjectLook(static_cast<int64_t>(objectId), r + 1, EXTEND_LOOK_SIZE);
            world->SetWeaponsAndAppearance(objectId,
                                           SPcShape::FromAppearanceRecord(r + 1, SPcShape::APPEARANCE_RECORD_SIZE));
            world->SetModelSize(objectId, ReadLEF32(r + 137), true);
            world->SetTransparency(objectId, ReadLEF32(r + 141), false);
            world->SetModelColour(objectId, r + 146);
            break;
        case TYPE_CHANGED_TO_NPC:
            // This record is laid out differently from the PC one: scale at 41, transparency at
            // 45, then the model number at 49 and the colour at 53.
            world->SetModelToNpcForm(objectId, static_cast<int32_t>(ReadLE32(r + 49)));
            world->SetModelSize(objectId, ReadLEF32(r + 41), true);
            world->SetTransparency(objectId, ReadLEF32(r + 45), false);
            world->SetModelColour(objectId, r + 53);
            break;
        case TYPE_ACTION_TARGET: GameProxySetActionTarget(objectId, ReadId64(r + 1)); break;
        default: SERVER_INPUT_REPORT("false: sight-extend type %d carries nothing", type); break;
        }
        // Advances by the table size and not by what the case read, so bytes a case ignores, such
        // as the last ones of the 153-byte record, are passed over correctly.
        offset += recordSize;
    }
}

// Needs both the world and the game info; if either is missing the character is not created at
// all, whereas the NPC path needs only the world.
void CSeparateHandler::sc_enter_sight_pc(const uint8_t* packet, uint32_t size)
{
    DebugTrace("PACKET_SC_ENTER_SIGHT_PC");
    CGameWorld* world = ProxyGameWorld();
    CGameInfo* info = ProxyGameInfo();
    if (world == nullptr || info == nullptr)
        return;
    SMakeObjectInfo make;
    ReadPlacement(packet, make);
    const uint8_t* look = packet + LOOK_OFFSET;
    make.look = SPcShape::FromAppearanceRecord(look, SPcShape::APPEARANCE_RECORD_SIZE);
    make.name = ReadText(look, LOOK_NAME_FIELD);
    // This byte lies inside the look record, at 40 + 124. It is signed, so 255 is read as -1.
    make.familyNameIndex = static_cast<int8_t>(packet[164]);
    make.scale = ReadLEF32(packet + 176);
    make.transparency = ReadLEF32(packet + 180);
    ReadColor(packet + 185, make.color);
    make.value = ReadLE32(packet + 192);
    make.initialState = packet[196];
    make.guildName = ReadText(packet + GUILD_NAME_OFFSET, GUILD_NAME_FIELD);
    world->MakePc(make);
    info->SetObjectLook(static_cast<int64_t>(make.id), look, CGameInfo::OBJECT_LOOK_SIZE);
    info->AddSightCharacter(static_cast<int64_t>(make.id), look, CGameInfo::OBJECT_LOOK_SIZE);
    DebugTrace("sc_enter_sight_pc transparent(%f) scale(%f)", make.transparency, make.scale);
    // The separator never cuts a packet below its registered head of 248 bytes.
    if (size > PC_HEAD)
    {
        CTimeChecker timer("CSeparateHandler::sc_enter_sight_pc::ParsingAndApplySightExtend");
        ParsingAndApplySightExtend(packet + PC_HEAD, size - PC_HEAD, make.id, make.position, make.direction);
    }
    // For a party member the state is requested as well, once the object exists. The argument is
    // the address of a local, so it is valid only until this function returns.
    if (info->FindPartyMemberByObjectId(static_cast<int64_t>(make.id)) != nullptr && m_pOwner != nullptr)
        m_pOwner->SendPacket(PACKET_CS_REQUEST_STATE, reinterpret_cast<intptr_t>(&make.id));
}

// Common path of the five NPC kinds. Bytes up to 95 mean the same for all of them and the rest
// depends on kind. head is where the tail starts, one past the initial state byte that ends every
// layout: 104 + 1 for a monster or villager, 96 + 1 for a quest board, 100 + 1 for a collect
// object or merchant.
void CSeparateHandler::EnterSightNpc(const uint8_t* packet, uint32_t size, int32_t kind, uint32_t head)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    SMakeObjectInfo make;
    ReadPlacement(packet, make);
    make.kind = kind;
    make.name = ReadText(packet + 36, NPC_NAME_FIELD);
    make.actionValue = static_cast<int32_t>(ReadLE32(packet + 68));
    make.scale = ReadLEF32(packet + 76);
    make.transparency = ReadLEF32(packet + 80);
    make.modelId = static_cast<int32_t>(ReadLE32(packet + 84));
    ReadColor(packet + 88, make.color);
    make.setupValue = ReadLE32(packet + 92);
    // Stands for the kinds whose packet has no such field; monster and villager overwrite it from
    // offset 100.
    make.value = 3;
    int32_t villagerEffect = 0;
    switch (kind)
    {
    case OBJECT_KIND_MONSTER:
        make.byteValue = packet[96];
        make.value = ReadLE32(packet + 100);
        make.initialState = packet[104];
        PrintConsole("sc_enter_sight_monster %f %f %f %f d\n", make.position[0], make.position[1], make.position[2],
                     make.transparency);
        break;
    case OBJECT_KIND_VILLAGER:
        // Read as signed 16 bits, so 0xFFFF becomes -1 and not 65535.
        villagerEffect = static_cast<int16_t>(ReadLE16(packet + 96));
        make.value = ReadLE32(packet + 100);
        make.initialState = packet[104];
        break;
    case OBJECT_KIND_QUEST_BOARD:
        make.initialState = packet[96];
        // Replaces the value already read from offset 68; collect objects do the same.
        make.actionValue = -1;
        break;
    case OBJECT_KIND_COLLECT:
        make.initialState = packet[100];
        make.actionValue = -1;
        break;
    case OBJECT_KIND_MERCHANT:
        villagerEffect = static_cast<int16_t>(ReadLE16(packet + 96));
        make.initialState = packet[100];
        PrintConsole("sc_enter_sight_merchant Dir %f", std::atan2(make.direction[1], make.direction[0]));
        break;
    // Leaves before MakeNpc, so an unexpected kind creates nothing.
    default: return;
    }
    world->MakeNpc(make);
    if (kind == OBJECT_KIND_MONSTER)
    {
        // A 3-byte text, read within its field.
        const std::string text = ReadText(packet + 97, 3);
        int64_t packed = 0;
        // The first character lands in the lowest byte: "abc" gives 0x636261, "ab" gives 0x6261
        // and an empty text 0. The cast to uint8_t matters where char is signed, as a byte of 0x80
        // or more would otherwise fill all higher bits with ones.
        for (size_t i = 0; i < text.size(); ++i)
            packed |= static_cast<int64_t>(static_cast<uint8_t>(text[i])) << (8 * i);
        world->SendMessageToObject(make.id, ENTM_SWITCH_ENABLE, packed);
    }
    else if (kind == OBJECT_KIND_VILLAGER || kind == OBJECT_KIND_MERCHANT)
    {
        world->AddQuestMarkEffect(make.id, villagerEffect);
    }
    if (size > head)
        ParsingAndApplySightExtend(packet + head, size - head, make.id, make.position, make.direction);
    if (kind == OBJECT_KIND_COLLECT)
        world->RegisterGatherProp(make.id, ReadLE32(packet + 96));
}

void CSeparateHandler::sc_enter_sight_monster(const uint8_t* packet, uint32_t size)
{
    EnterSightNpc(packet, size, OBJECT_KIND_MONSTER, 105);
}

void CSeparateHandler::sc_enter_sight_villager(const uint8_t* packet, uint32_t size)
{
    EnterSightNpc(packet, size, OBJECT_KIND_VILLAGER, 105);
}

void CSeparateHandler::sc_enter_sight_quest_board(const uint8_t* packet, uint32_t size)
{
    EnterSightNpc(packet, size, OBJECT_KIND_QUEST_BOARD, 97);
}

void CSeparateHandler::sc_enter_sight_collect(const uint8_t* packet, uint32_t size)
{
    EnterSightNpc(packet, size, OBJECT_KIND_COLLECT, 101);
}

void CSeparateHandler::sc_enter_sight_merchant(const uint8_t* packet, uint32_t size)
{
    EnterSightNpc(packet, size, OBJECT_KIND_MERCHANT, 101);
}

void CSeparateHandler::sc_enter_sight_bullet_skill(const uint8_t*, uint32_t)
{
    SERVER_INPUT_REPORT("false: sc_enter_sight_bullet_skill 구현되어있지 않음");
}

void CSeparateHandler::sc_enter_sight_bullet_item(const uint8_t*, uint32_t)
{
    SERVER_INPUT_REPORT("false: sc_enter_sight_bullet_item 구현되어있지 않음");
}

// ---- leave sight: the id64 at 2

namespace
{

// The two halves are independent: with no world the status is still removed, and with no game info
// the object still goes.
void RemoveFromWorldAndStatus(uint64_t id)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->RemoveObject(id, true);
    if (CGameInfo* info = ProxyGameInfo())
        info->RemoveObjectStatus(static_cast<int64_t>(id));
}

void StopEffects(uint64_t id)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->SendMessageToObject(id, ENTM_STOP_EFFECTS, 9);
}

void RemoveCharacterRecords(uint64_t id)
{
    if (CGameInfo* info = ProxyGameInfo())
    {
        info->RemoveObjectBuffs(static_cast<int64_t>(id));
        info->RemoveObjectLook(static_cast<int64_t>(id));
        info->RemoveSightCharacter(static_cast<int64_t>(id));
    }
}

} // namespace

// Clears the same three records as RemoveCharacterRecords, but split around the removal: buffs
// before the object leaves the world, look and sight character after it.
void CSeparateHandler::sc_leave_sight_pc(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    if (CGameInfo* info = ProxyGameInfo())
        info->RemoveObjectBuffs(static_cast<int64_t>(id));
    RemoveFromWorldAndStatus(id);
    if (CGameInfo* info = ProxyGameInfo())
    {
        info->RemoveObjectLook(static_cast<int64_t>(id));
        info->RemoveSightCharacter(static_cast<int64_t>(id));
    }
}

void CSeparateHandler::sc_leave_sight_monster(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    RemoveFromWorldAndStatus(id);
    StopEffects(id);
}

void CSeparateHandler::sc_leave_sight_villager(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    RemoveFromWorldAndStatus(id);
    // The icon is deleted before the quick slot and world map windows are notified, so it is
    // already gone when they get the event.
    if (CGameInfo* info = ProxyGameInfo())
        info->DelVillagerIcon(static_cast<int64_t>(id));
    if (UIManager* ui = UIManager::IsCreated() ? UIManager::Get() : nullptr)
    {
        ui->SendEvent(UIID_QUICK_SLOT, EVENT_DELETE_CHECK_QUEST_NPC);
        ui->SendEvent(UIID_WORLDMAP, EVENT_DELETE_CHECK_QUEST_NPC);
    }
}

void CSeparateHandler::sc_leave_sight_collect(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    // The message is addressed by id, so it is sent while the object is still in the world.
    StopEffects(id);
    RemoveFromWorldAndStatus(id);
}

void CSeparateHandler::sc_leave_sight_quest_board(const uint8_t* packet, uint32_t)
{
    RemoveFromWorldAndStatus(ReadId64(packet + 2));
}

void CSeparateHandler::sc_leave_sight_merchant(const uint8_t* packet, uint32_t)
{
    RemoveFromWorldAndStatus(ReadId64(packet + 2));
}

void CSeparateHandler::sc_leave_sight_teleporter(const uint8_t* packet, uint32_t)
{
    RemoveFromWorldAndStatus(ReadId64(packet + 2));
}

void CSeparateHandler::sc_leave_sight_bullet_skill(const uint8_t* packet, uint32_t)
{
    RemoveFromWorldAndStatus(ReadId64(packet + 2));
}

void CSeparateHandler::sc_leave_sight_bullet_item(const uint8_t* packet, uint32_t)
{
    RemoveFromWorldAndStatus(ReadId64(packet + 2));
}

void CSeparateHandler::sc_leave_zoneobj(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    CGameWorld* world = ProxyGameWorld();
    // The packet does not tell the kind, so the world is asked, and this must happen before the
    // object is removed. Without a world the kind is unknown and no cleanup by kind runs.
    const int32_t kind = world ? world->GetObjectType(id) : OBJECT_KIND_UNKNOWN;
    if (kind == OBJECT_KIND_MONSTER)
    {
        PrintConsole("PACKET_SC_LEAVE_ZONEOBJ");
        StopEffects(id);
    }
    else if (kind == OBJECT_KIND_COLLECT)
    {
        StopEffects(id);
    }
    else if (kind == OBJECT_KIND_PC)
    {
        RemoveCharacterRecords(id);
    }
    // Common to all kinds and last, after the steps that need the object or its kind; it also
    // clears the status when the kind is unknown.
    RemoveFromWorldAndStatus(id);
}
